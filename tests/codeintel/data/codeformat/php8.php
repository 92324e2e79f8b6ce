<?php /** Later PHP in one file, its doc comment on the opening tag's line. */

namespace App\Later;

use Attribute;

#[Attribute(Attribute::TARGET_CLASS | Attribute::TARGET_METHOD)]
final class Route { public function __construct(public string $path, public array $methods = ['GET']) {} }

enum Suit: string implements \JsonSerializable {
    case Hearts = 'H';
    case Spades = 'S';
    const Wild = self::Spades;
    public function color(): string { return match($this) { self::Hearts => 'Red', self::Spades => 'Black' }; }
    public function jsonSerialize(): mixed { return $this->value; }
}

#[Route('/cards', methods: ['GET', 'POST'])]
class Deck
{
    private ?Suit $trump = null;
    public readonly ?int $size;
    public function __construct(private readonly ?Logger $log = null, readonly int|float $weight = 0, protected ?array $cards = [],) { $this->size = null; }
    public function deal(int $n, Suit ...$suits): static|false {
        $first = $this->cards[0] ?? null;
        $this->cards ??= [];
        $name = $this->log?->channel()?->name ?? 'none';
        $pick = static fn(?Suit $s): ?string => $s?->color();
        $all = [...$this->cards, ...array_map($pick, $suits)];
        $len = strlen(...);
        $padded = str_pad(string: $name, length: 10, pad_type: STR_PAD_LEFT);
        foreach ($all as $card) {
            $x = 1;

            // a block of its own
            {
                $y = $x . .5;
            }
        }
        return $n > 0 ? $this : false;
    }
    public function never(): never { throw new \LogicException(message: 'no'); }
}

interface Logger { public function channel(): ?object; }

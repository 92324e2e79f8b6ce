{* Smarty template comment
   over two lines *}
<html>
<head><title>{$title|escape}</title></head>
<body>
{if $user.logged_in}
  <p>Welcome, {$user.name}!</p>
  <a href="{$base_url}/logout">Log out</a>
{else}
  <form action="{$smarty.server.PHP_SELF}" method="post">
    <input type="text" name="login" value="{$login|default:''}" />
  </form>
{/if}
{foreach from=$items item=i}
  <li>{$i.title} &mdash; {$i.price|string_format:"%.2f"}</li>
{/foreach}
<style>
  li { color: {$color}; }
</style>
{literal}<script>function f(){ return 1; }</script>{/literal}
</body>
</html>

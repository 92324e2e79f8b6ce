#!/usr/bin/env python3
"""A loopback FTP server for the FTP tests.

Serves one user from a folder on 127.0.0.1 (port 0 picks a free one) and prints
"PORT <n>" once it listens. The command XKCK closes every other session. Options add a digest command to the feature list
(right or deliberately wrong digests), slow every transfer down, or drop the connection
during transfers; --quota and --stor-reply make storing fail as on a full disk or with a
refusal, and --port starts a server again where a stopped one listened. Misbehaving
variants: --stall-greeting never answers a new connection, --stall-retr and --partial-list stop
a download or a listing part-way and then send nothing more (the session stays open), --cut-data
closes the data connection of every download and listing after its first byte, and
--list-entries lists a great many made-up files. --hostile-listing
makes every listing lie: it also lists names that try to be paths (see hostile_listing).
--stall-reply CMD=SECONDS answers a command only after that delay (repeatable), each time or,
with CMD=SECONDS@N, from its N-th time on, and prints "LATE CMD" then (or "LATE CMD dropped" when
the client closed the session meanwhile); --stall-greeting-after N stalls the greeting of every
connection after the first N; --refuse-stor NAME refuses to store a file of that name, and
--close-after-stor ends the session once each stored file was confirmed, --drop-on CMD ends it
instead of answering CMD, and --no-rename-over refuses RNTO onto an existing file, as some
servers do.
Servers that tell or do less: --stat none|empty refuses STAT of a path or answers it with an
empty listing, --no-mlst offers no MLST, --chmod refused|ignored refuses SITE CHMOD or answers
it without changing the mode, --rename-ignored answers RNTO without renaming, --perm sets the
account's rights (pyftpdlib letters) and --garbage-permissions lists every permission field as
characters in the wrong places.
--raw-names lists and takes names as their exact bytes, UTF-8 or not, and --record CMD prints
every received CMD line as "RECEIVED " and the line's bytes in Python's bytes notation.
"""
import argparse
import errno
import hashlib
import sys

import os

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def hostile_listing():
    """Listing lines a lying server adds to every folder: names that are paths ("/etc/passwd",
    "../x", "a/b"), an empty name, a name holding CR LF and a name of 10,000 characters."""
    for name in ("/etc/passwd", "../x", "a/b", "", "two\r\nlines.txt", "n" * 10000):
        yield ("-rw-r--r--   1 owner    group           5 Jan 01 12:00 %s\r\n" % name).encode()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--user", default="tester")
    ap.add_argument("--password", default="secret")
    ap.add_argument("--home", default="/", help="folder the user starts in, below root")
    ap.add_argument("--digest", choices=["none", "good", "bad"], default="none")
    ap.add_argument("--drop", action="store_true",
                    help="close the session shortly after every RETR or STOR starts")
    ap.add_argument("--throttle", type=int, default=0,
                    help="bytes per second for every transfer (0: no limit)")
    ap.add_argument("--port", type=int, default=0, help="port to listen on (0: a free one)")
    ap.add_argument("--quota", type=int, default=0,
                    help="bytes a stored file may hold before the disk is full (0: no limit)")
    ap.add_argument("--stor-reply", default="",
                    help="reply every STOR with this line instead of storing")
    ap.add_argument("--stall-greeting", action="store_true",
                    help="accept connections but never send the greeting")
    ap.add_argument("--stall-retr", type=int, default=-1,
                    help="send this many bytes of every RETR, then nothing more (-1: off)")
    ap.add_argument("--partial-list", type=int, default=-1,
                    help="send this many bytes of the listing of a folder named 'partial', "
                         "then nothing more; every LIST is printed as 'LIST <path>', and the "
                         "end of its data as 'LISTED' (-1: off)")
    ap.add_argument("--cut-data", action="store_true",
                    help="close the data connection of every RETR and LIST after one byte")
    ap.add_argument("--list-entries", type=int, default=0,
                    help="every listing holds this many made-up files instead (0: off)")
    ap.add_argument("--hostile-listing", action="store_true",
                    help="add names that try to be paths to every listing")
    ap.add_argument("--stall-reply", action="append", default=[],
                    help="CMD=SECONDS[@N]: answer CMD after a delay (from its N-th time on)")
    ap.add_argument("--stall-greeting-after", type=int, default=-1,
                    help="never greet the connections after the first N (-1: off)")
    ap.add_argument("--refuse-stor", action="append", default=[],
                    help="refuse to store a file of this name")
    ap.add_argument("--raw-names", action="store_true",
                    help="list and take names as their exact bytes, UTF-8 or not")
    ap.add_argument("--record", action="append", default=[],
                    help="print every received line of this command with its exact bytes")
    ap.add_argument("--close-after-stor", action="store_true",
                    help="close the session once each stored file was confirmed")
    ap.add_argument("--drop-on", action="append", default=[],
                    help="CMD[@N]: close the session instead of answering CMD (from its N-th time on)")
    ap.add_argument("--no-rename-over", action="store_true",
                    help="refuse to rename onto a name that exists")
    ap.add_argument("--perm", default="elradfmwMT", help="the account's rights")
    ap.add_argument("--stat", choices=["full", "none", "empty"], default="full")
    ap.add_argument("--no-mlst", action="store_true")
    ap.add_argument("--chmod", choices=["yes", "refused", "ignored"], default="yes")
    ap.add_argument("--rename-ignored", action="store_true")
    ap.add_argument("--garbage-permissions", action="store_true")
    args = ap.parse_args()
    stalls = {}
    for spec in args.stall_reply:
        cmd, _, rest = spec.partition("=")
        delay, _, start = rest.partition("@")
        stalls[cmd.upper()] = (float(delay), int(start or "1"))
    seen = {}
    # --drop-on CMD[@N]: from the N-th CMD on.
    drops = {}
    for spec in args.drop_on:
        cmd, _, start = spec.partition("@")
        drops[cmd.upper()] = int(start or "1")
    connections = [0]

    class QuotaFile:
        """A file being stored that fails as on a full disk once it holds --quota bytes."""

        def __init__(self, file):
            self._file = file
            self._size = 0

        def write(self, data):
            self._size += len(data)
            if self._size > args.quota:
                raise OSError(errno.ENOSPC, os.strerror(errno.ENOSPC))
            return self._file.write(data)

        def __getattr__(self, name):
            return getattr(self._file, name)

    class FileSystem(AbstractedFS):
        def open(self, filename, mode):
            file = AbstractedFS.open(self, filename, mode)
            if args.quota and ("w" in mode or "a" in mode):
                return QuotaFile(file)
            return file

        # --list-entries: a listing far longer than any real folder, made up in blocks.
        def made_up_listing(self):
            line = "-rw-r--r--   1 owner    group        1234 Jan 01 12:00 file%07d.txt\r\n"
            for start in range(0, args.list_entries, 1000):
                end = min(args.list_entries, start + 1000)
                yield "".join(line % i for i in range(start, end)).encode()

        # A folder named "hostile" also lists names that try to leave the folder.
        def format_list(self, basedir, listing, ignore_err=True):
            if args.list_entries:
                yield from self.made_up_listing()
                return
            for line in AbstractedFS.format_list(self, basedir, listing, ignore_err):
                if args.garbage_permissions:
                    line = line[:1] + b"tSxrw-rws" + line[10:]
                yield line
            if os.path.basename(basedir.rstrip("/")) == "hostile":
                for name in ("..", "../escape.txt", "sub/evil.txt"):
                    yield ("-rw-r--r--   1 owner    group           5 Jan 01 12:00 %s\r\n"
                           % name).encode()
            if args.hostile_listing:
                yield from hostile_listing()

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm=args.perm)

    class MisbehavingDTP(DTPHandler):
        """A data connection that stops sending part-way (--stall-retr, --partial-list) or is cut
        off after its first byte (--cut-data)."""

        def use_sendfile(self):
            return False

        def close(self):
            # With --partial-list, the end of each listing's data is told too.
            if (args.partial_list >= 0 and getattr(self.cmd_channel, "transfer_kind", "") == "LIST"
                    and not getattr(self, "told", False)):
                self.told = True
                print("LISTED", flush=True)
            return DTPHandler.close(self)

        def limit(self):
            kind = getattr(self.cmd_channel, "transfer_kind", "")
            if args.cut_data and kind in ("RETR", "LIST"):
                return 1
            if kind == "RETR" and args.stall_retr >= 0:
                return args.stall_retr
            if kind == "LIST-partial":
                return args.partial_list
            return None

        def send(self, data):
            limit = self.limit()
            if limit is None:
                return DTPHandler.send(self, data)
            room = limit - self.tot_bytes_sent
            sent = DTPHandler.send(self, data[:room]) if room > 0 else 0
            if self.tot_bytes_sent >= limit and not getattr(self, "stopped", False):
                self.stopped = True
                if args.cut_data:
                    # Closed with data still to send: the server replies 426.
                    self.ioloop.call_later(0, self.handle_close, _errback=self.handle_error)
                else:
                    # Nothing more is sent and no reply follows; the connections stay open.
                    self.del_channel()
            return sent

    class Handler(FTPHandler):
        proto_cmds = dict(FTPHandler.proto_cmds)
        transfer_kind = ""

        def handle(self):
            connections[0] += 1
            if args.stall_greeting_after >= 0 and connections[0] > args.stall_greeting_after:
                return
            if not args.stall_greeting:
                FTPHandler.handle(self)

        def push(self, s):
            # A reply names a folder by its bytes, UTF-8 or not.
            if args.raw_names and isinstance(s, str):
                import asynchat
                return asynchat.async_chat.push(self, s.encode("utf8", "surrogateescape"))
            return FTPHandler.push(self, s)

        def decode(self, line):
            if line.split(b" ", 1)[0].decode("ascii", "replace").upper() in args.record:
                print("RECEIVED %r" % line, flush=True)
            return FTPHandler.decode(self, line)

        def process_command(self, cmd, *args_, **kwargs):
            if cmd in drops:
                seen["drop " + cmd] = seen.get("drop " + cmd, 0) + 1
                if seen["drop " + cmd] >= drops[cmd]:
                    print("DROPPED %s" % cmd, flush=True)
                    self.close()
                    return None
            if cmd in stalls:
                seen[cmd] = seen.get(cmd, 0) + 1
                delay, start = stalls[cmd]
                if seen[cmd] >= start:
                    print("STALL %s" % cmd, flush=True)
                    self.ioloop.call_later(delay, self.late_command, cmd, *args_,
                                           _errback=self.handle_error, **kwargs)
                    return
            return FTPHandler.process_command(self, cmd, *args_, **kwargs)

        def late_command(self, cmd, *args_, **kwargs):
            """A stalled command, once its delay is over: a session the client closed meanwhile
            runs nothing more, as a server reading its commands in turn would."""
            if self._closed:
                print("LATE %s dropped" % cmd, flush=True)
                return None
            print("LATE %s" % cmd, flush=True)
            return FTPHandler.process_command(self, cmd, *args_, **kwargs)

        def ftp_LIST(self, path):
            self.transfer_kind = "LIST"
            if args.partial_list >= 0:
                print("LIST %s" % self.fs.fs2ftp(path), flush=True)
                if os.path.basename(path.rstrip("/")) == "partial":
                    self.transfer_kind = "LIST-partial"
            return FTPHandler.ftp_LIST(self, path)
        if args.digest != "none":
            proto_cmds["XMD5"] = dict(perm="r", auth=True, arg=True,
                                      help="Syntax: XMD5 <SP> file-name (MD5 digest).")

        # XKCK closes every other session at once, as a server that drops idle clients does.
        proto_cmds["XKCK"] = dict(perm=None, auth=True, arg=False,
                                  help="Syntax: XKCK (close the other sessions).")

        def ftp_XKCK(self, line):
            for handler in list(self.ioloop.socket_map.values()):
                if isinstance(handler, FTPHandler) and handler is not self:
                    handler.close()
            self.respond("200 Other sessions closed.")

        def on_login(self, username):
            self.fs.cwd = args.home

        def ftp_FEAT(self, line):
            if args.digest == "none":
                return FTPHandler.ftp_FEAT(self, line)
            self.push("211-Features supported:\r\n")
            self.push(" SIZE\r\n MDTM\r\n XMD5\r\n UTF8\r\n")
            self.respond("211 End FEAT.")

        def ftp_XMD5(self, path):
            try:
                with open(path, "rb") as f:
                    digest = hashlib.md5(f.read()).hexdigest().upper()
            except OSError as err:
                self.respond("550 %s." % err.strerror)
                return
            if args.digest == "bad":
                digest = "0" * 32
            self.respond("250 %s" % digest)

        def _drop_later(self):
            if args.drop:
                self.ioloop.call_later(0.3, self.close, _errback=self.handle_error)

        def ftp_RETR(self, file):
            self.transfer_kind = "RETR"
            result = FTPHandler.ftp_RETR(self, file)
            self._drop_later()
            return result

        def on_file_received(self, file):
            if args.close_after_stor:
                # The "226" went out first: the session ends between two files, before the
                # next command is read.
                self.ioloop.call_later(0, self.close, _errback=self.handle_error)

        def ftp_RNTO(self, path):
            if args.rename_ignored and self._rnfr:
                self._rnfr = None
                self.respond("250 Renaming ok.")
                return None
            if args.no_rename_over and self._rnfr and os.path.lexists(path):
                self._rnfr = None
                self.respond("550 File exists.")
                return None
            return FTPHandler.ftp_RNTO(self, path)

        def ftp_STAT(self, path):
            if path and args.stat == "none":
                self.respond("502 Command not implemented.")
                return None
            if path and args.stat == "empty":
                self.push("213-Status follows:\r\n")
                self.respond("213 End of status")
                return None
            return FTPHandler.ftp_STAT(self, path)

        def ftp_SITE_CHMOD(self, path, mode):
            if args.chmod == "refused":
                self.respond("550 Permission denied.")
                return None
            if args.chmod == "ignored":
                self.respond("200 SITE CHMOD successful.")
                return None
            return FTPHandler.ftp_SITE_CHMOD(self, path, mode)

        def ftp_STOR(self, file, mode="w"):
            if os.path.basename(file) in args.refuse_stor:
                self.respond("553 Could not create file.")
                return None
            if args.stor_reply:
                self.respond(args.stor_reply)
                return None
            result = FTPHandler.ftp_STOR(self, file, mode)
            self._drop_later()
            return result

    if args.no_mlst:
        for cmd in ("MLST", "MLSD"):
            Handler.proto_cmds.pop(cmd, None)
    Handler.authorizer = authorizer
    Handler.abstracted_fs = FileSystem
    Handler.banner = "Test server ready."
    if args.raw_names:
        Handler.unicode_errors = "surrogateescape"
    Handler.passive_ports = None
    if args.drop or args.throttle:
        dtp = ThrottledDTPHandler
        dtp.read_limit = args.throttle or 32 * 1024
        dtp.write_limit = args.throttle or 32 * 1024
        Handler.dtp_handler = dtp
    if args.stall_retr >= 0 or args.partial_list >= 0 or args.cut_data:
        Handler.dtp_handler = MisbehavingDTP

    server = FTPServer(("127.0.0.1", args.port), Handler)
    print("PORT %d" % server.address[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    sys.exit(main())

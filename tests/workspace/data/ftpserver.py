#!/usr/bin/env python3
"""A loopback FTP server for the FTP tests.

Serves one user from a folder on 127.0.0.1 (port 0 picks a free one) and prints
"PORT <n>" once it listens. The command XKCK closes every other session. Options add a digest command to the feature list
(right or deliberately wrong digests), slow every transfer down, or drop the connection
during transfers; --quota and --stor-reply make storing fail as on a full disk or with a
refusal, and --port starts a server again where a stopped one listened. --hostile-listing
makes every listing lie: it also lists names that try to be paths (see hostile_listing).
"""
import argparse
import errno
import hashlib
import sys

import os

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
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
    ap.add_argument("--hostile-listing", action="store_true",
                    help="add names that try to be paths to every listing")
    args = ap.parse_args()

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

        # A folder named "hostile" also lists names that try to leave the folder.
        def format_list(self, basedir, listing, ignore_err=True):
            for line in AbstractedFS.format_list(self, basedir, listing, ignore_err):
                yield line
            if os.path.basename(basedir.rstrip("/")) == "hostile":
                for name in ("..", "../escape.txt", "sub/evil.txt"):
                    yield ("-rw-r--r--   1 owner    group           5 Jan 01 12:00 %s\r\n"
                           % name).encode()
            if args.hostile_listing:
                yield from hostile_listing()

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")

    class Handler(FTPHandler):
        proto_cmds = dict(FTPHandler.proto_cmds)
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
            result = FTPHandler.ftp_RETR(self, file)
            self._drop_later()
            return result

        def ftp_STOR(self, file, mode="w"):
            if args.stor_reply:
                self.respond(args.stor_reply)
                return None
            result = FTPHandler.ftp_STOR(self, file, mode)
            self._drop_later()
            return result

    Handler.authorizer = authorizer
    Handler.abstracted_fs = FileSystem
    Handler.banner = "Test server ready."
    Handler.passive_ports = None
    if args.drop or args.throttle:
        dtp = ThrottledDTPHandler
        dtp.read_limit = args.throttle or 32 * 1024
        dtp.write_limit = args.throttle or 32 * 1024
        Handler.dtp_handler = dtp

    server = FTPServer(("127.0.0.1", args.port), Handler)
    print("PORT %d" % server.address[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    sys.exit(main())

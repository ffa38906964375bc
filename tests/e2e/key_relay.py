#!/usr/bin/env python3
"""Runs a program on a pseudo-terminal of its own inside the terminal this relay was started
in, and passes the bytes both ways unchanged: the program's output to the terminal, the
terminal's keys and answers to the program. Keys written to a named pipe are typed too, so a
journey can drive a program in a terminal (xterm) it cannot send keys to otherwise. The
program's output is also appended to a log, which the journey reads to know where the program
is, and the terminal's size (rows, columns, pixels) is written beside it.

Usage: key_relay.py KEY_PIPE OUTPUT_LOG PROGRAM [ARGUMENTS...]
"""
import fcntl
import os
import pty
import select
import signal
import struct
import sys
import termios
import tty


def terminal_size(fd):
    return fcntl.ioctl(fd, termios.TIOCGWINSZ, b"\0" * 8)


def main():
    key_pipe, log_path, command = sys.argv[1], sys.argv[2], sys.argv[3:]
    stdin = sys.stdin.fileno()
    stdout = sys.stdout.fileno()
    pid, master = pty.fork()
    if pid == 0:
        os.execv(command[0], command)

    def copy_size(*_):
        size = terminal_size(stdin)
        fcntl.ioctl(master, termios.TIOCSWINSZ, size)
        rows, columns, width, height = struct.unpack("HHHH", size)
        with open(log_path + ".size", "w") as out:
            out.write(f"{rows} {columns} {width} {height}\n")
        os.kill(pid, signal.SIGWINCH)

    copy_size()
    signal.signal(signal.SIGWINCH, copy_size)
    tty.setraw(stdin)
    keys = os.open(key_pipe, os.O_RDWR | os.O_NONBLOCK)
    log = open(log_path, "ab", buffering=0)
    while True:
        try:
            ready, _, _ = select.select([master, stdin, keys], [], [])
        except InterruptedError:
            continue
        if master in ready:
            try:
                data = os.read(master, 65536)
            except OSError:
                data = b""
            if not data:
                break
            log.write(data)
            os.write(stdout, data)
        for source in (stdin, keys):
            if source in ready:
                data = os.read(source, 4096)
                if data:
                    os.write(master, data)
    _, status = os.waitpid(pid, 0)
    log.write(b"EXITED:%d\n" % os.waitstatus_to_exitcode(status))


if __name__ == "__main__":
    main()

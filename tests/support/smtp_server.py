#!/usr/bin/python3
"""A loopback SMTP server for the mail tests and the demo (aiosmtpd).

Each accepted mail is written to <maildir>/new as the raw message, and beside
it as JSON: envelope, the logged-in user, whether TLS was on, the decoded
subject, sender, text and attachments (name, size, sha256). Prints READY once
it listens. Runs until it is terminated (or, with --watch-stdin, stdin closes).

Options: --port, --maildir, --cert/--key (STARTTLS offered and required),
--user/--password or --password-file (AUTH LOGIN/PLAIN, only inside TLS), --refuse (a recipient
address answered with 550), --delay (seconds to wait before answering DATA).
"""
import argparse
import asyncio
import email
import email.policy
import hashlib
import json
import os
import signal
import ssl
import sys
import threading
import time
import uuid

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Handler:
    def __init__(self, maildir, refuse, delay):
        self.maildir = maildir
        self.refuse = refuse
        self.delay = delay
        self.count = 0
        os.makedirs(os.path.join(maildir, "new"), exist_ok=True)
        os.makedirs(os.path.join(maildir, "tmp"), exist_ok=True)
        os.makedirs(os.path.join(maildir, "cur"), exist_ok=True)

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.refuse and address.lower() == self.refuse.lower():
            return "550 5.1.1 No such user"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.delay:
            await asyncio.sleep(self.delay)
        raw = envelope.original_content or envelope.content
        if isinstance(raw, str):
            raw = raw.encode("utf-8")
        message = email.message_from_bytes(raw, policy=email.policy.default)
        text = ""
        attachments = []
        for part in message.walk():
            if part.is_multipart():
                continue
            if part.get_filename():
                data = part.get_payload(decode=True) or b""
                attachments.append({"name": part.get_filename(), "size": len(data),
                                    "sha256": hashlib.sha256(data).hexdigest()})
            elif part.get_content_type() == "text/plain":
                text = part.get_content().replace("\r\n", "\n")
        self.count += 1
        name = "%013d.%06d.%s" % (int(time.time() * 1000), self.count, uuid.uuid4().hex)
        summary = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "user": session.auth_data.login.decode() if isinstance(session.auth_data, LoginPassword) else None,
            "tls": session.ssl is not None,
            "from": str(message["From"]),
            "to": str(message["To"]),
            "subject": str(message["Subject"]),
            "text": text,
            "attachments": attachments,
        }
        tmp = os.path.join(self.maildir, "tmp", name)
        with open(tmp, "wb") as f:
            f.write(raw)
        with open(tmp + ".json", "w", encoding="utf-8") as f:
            json.dump(summary, f)
        os.replace(tmp + ".json", os.path.join(self.maildir, "new", name + ".json"))
        os.replace(tmp, os.path.join(self.maildir, "new", name))
        return "250 Message accepted for delivery"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--maildir", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--user")
    parser.add_argument("--password")
    parser.add_argument("--password-file", help="the password, in a file (kept off the command line)")
    parser.add_argument("--refuse")
    parser.add_argument("--delay", type=float, default=0)
    parser.add_argument("--watch-stdin", action="store_true", help="stop when stdin closes")
    args = parser.parse_args()

    if args.password_file:
        with open(args.password_file, encoding="utf-8") as f:
            args.password = f.readline().rstrip("\r\n")
    kwargs = {}
    if args.cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)
        kwargs.update(tls_context=context, require_starttls=True)
    if args.user:
        def authenticator(server, session, envelope, mechanism, auth_data):
            ok = (isinstance(auth_data, LoginPassword)
                  and auth_data.login.decode() == args.user
                  and auth_data.password.decode() == args.password)
            return AuthResult(success=ok, auth_data=auth_data if ok else None)
        kwargs.update(authenticator=authenticator, auth_required=True, auth_require_tls=True)

    controller = Controller(Handler(args.maildir, args.refuse, args.delay), hostname="127.0.0.1",
                            port=args.port, **kwargs)
    controller.start()
    print("READY", flush=True)
    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    if args.watch_stdin:
        threading.Thread(target=lambda: (sys.stdin.read(), stop.set()), daemon=True).start()
    stop.wait()
    controller.stop()


if __name__ == "__main__":
    main()

#!/usr/bin/python3
# A loopback SMTP server for the mailer's tests (aiosmtpd). Every message it takes
# is written as JSON into the output folder: envelope, RCPT lines as received,
# login name, whether TLS was on, and the data in base64.
#   smtp_server.py OUTDIR [--cert C --key K] [--implicit] [--auth USER:PASS] [--dsn]
# Prints "READY <port>" when it listens on 127.0.0.1, and runs until stdin closes.
import argparse, base64, json, os, socket, ssl, sys
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

ap = argparse.ArgumentParser()
ap.add_argument('outdir')
ap.add_argument('--cert')
ap.add_argument('--key')
ap.add_argument('--implicit', action='store_true')
ap.add_argument('--auth')
ap.add_argument('--dsn', action='store_true')
args = ap.parse_args()
count = [0]


class Handler:
    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        session.host_name = hostname
        if args.dsn:
            responses.insert(len(responses) - 1, '250-DSN')
        return responses

    async def handle_DATA(self, server, session, envelope):
        count[0] += 1
        rec = {
            'mail_from': envelope.mail_from,
            'rcpt_tos': envelope.rcpt_tos,
            'rcpt_raw': getattr(session, 'rcpt_raw', []),
            'login': session.auth_data.login.decode() if isinstance(session.auth_data, LoginPassword) else None,
            'tls': session.ssl is not None or args.implicit,  # implicit: every connection is TLS
            'data': base64.b64encode(envelope.original_content or envelope.content).decode(),
        }
        with open(os.path.join(args.outdir, 'msg%03d.json' % count[0]), 'w') as f:
            json.dump(rec, f)
        return '250 Message accepted for delivery'


class RecordingSMTP(SMTP):
    async def smtp_RCPT(self, arg):
        raw = getattr(self.session, 'rcpt_raw', [])
        raw.append(arg)
        self.session.rcpt_raw = raw
        # Delivery notifications are taken (and recorded) when offered.
        if args.dsn and arg and ' NOTIFY=' in arg.upper():
            arg = arg[:arg.upper().index(' NOTIFY=')]
        return await super().smtp_RCPT(arg)


def authenticator(server, session, envelope, mechanism, auth_data):
    if not args.auth or not isinstance(auth_data, LoginPassword):
        return AuthResult(success=False, handled=False)
    user, pw = args.auth.split(':', 1)
    ok = auth_data.login.decode() == user and auth_data.password.decode() == pw
    return AuthResult(success=ok, handled=False, auth_data=auth_data)


class C(Controller):
    def factory(self):
        return RecordingSMTP(self.handler, **self.SMTP_kwargs)


s = socket.socket()
s.bind(('127.0.0.1', 0))
port = s.getsockname()[1]
s.close()
kw = dict(hostname='127.0.0.1', port=port, server_hostname='localhost', ready_timeout=10)
ctx = None
if args.cert:
    ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    ctx.load_cert_chain(args.cert, args.key)
if args.implicit:
    kw['ssl_context'] = ctx
elif ctx:
    kw['tls_context'] = ctx
if args.auth:
    kw['authenticator'] = authenticator
    kw['auth_required'] = True
    # With implicit TLS aiosmtpd does not see the TLS layer itself: AUTH is inside it anyway.
    kw['auth_require_tls'] = ctx is not None and not args.implicit
c = C(Handler(), **kw)
c.start()
print('READY %d' % port, flush=True)
sys.stdin.read()
c.stop()

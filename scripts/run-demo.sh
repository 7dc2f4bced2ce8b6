#!/usr/bin/env bash
# Installs what is needed, builds, creates the demo installation in demo/
# (a SQLite database and its JUVA.INI), starts the demo's mail server on
# loopback and the program there; the mail server stops when the program ends.
# Demo users: ADMIN, JSMITH, MBROWN (password DEMO) and GUEST (visitor, no password).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$(nproc)"

if [ ! -f demo/JUVA.INI ] || [ "${JUVA_DEMO_RESET:-0}" = 1 ]; then
  ./build/scripts/dbtool/juva-dbtool demo demo
fi

# The demo's mail server (127.0.0.1:8025, as J_PARM names it): STARTTLS with a
# certificate of the demo's own CA, a login for the return address whose
# password lies in a file only its owner may read, mails kept in demo/MAIL.
certs=demo/mailcerts
if [ ! -f "$certs/server.pem" ]; then
  mkdir -p "$certs"
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$certs/ca.key" -out "$certs/ca.pem" -days 3650 \
    -subj "/CN=JUVA Demo Mail CA" 2>/dev/null
  openssl req -newkey rsa:2048 -nodes -keyout "$certs/server.key" -out "$certs/server.csr" \
    -subj "/CN=127.0.0.1" 2>/dev/null
  printf 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n' > "$certs/server.ext"
  openssl x509 -req -in "$certs/server.csr" -CA "$certs/ca.pem" -CAkey "$certs/ca.key" -CAcreateserial \
    -days 3650 -sha256 -extfile "$certs/server.ext" -out "$certs/server.pem" 2>/dev/null
fi
if [ ! -f demo/mail.pw ]; then
  (umask 077 && openssl rand -hex 16 > demo/mail.pw)
fi
chmod 600 demo/mail.pw
if ! grep -q '^\[Mail\]' demo/JUVA.INI; then
  printf '\n[Mail]\nPasswordFile=%s\nCAFile=%s\n' "$PWD/demo/mail.pw" "$PWD/$certs/ca.pem" >> demo/JUVA.INI
fi
mkdir -p demo/MAIL

# A file hot spot opens its file through the desktop's associations
# (xdg-open). A machine without a desktop has none for text files: the demo
# adds one, a text viewer among the X tools; defaults a desktop has chosen
# come first.
apps=demo/xdg/applications
mkdir -p "$apps"
printf '[Desktop Entry]\nType=Application\nName=Demo text viewer\nExec=xmessage -file %%f\nMimeType=text/plain;\nNoDisplay=true\n' \
  > "$apps/juva-demo-text.desktop"
printf '[Default Applications]\ntext/plain=juva-demo-text.desktop\n' > "$apps/mimeapps.list"
export XDG_DATA_DIRS="${XDG_DATA_DIRS:-/usr/local/share:/usr/share}:$PWD/demo/xdg"
/usr/bin/python3 tests/support/smtp_server.py --port 8025 --maildir demo/MAIL \
  --cert "$certs/server.pem" --key "$certs/server.key" \
  --user quality@example.com --password-file demo/mail.pw &
mail_server=$!
trap 'kill "$mail_server" 2>/dev/null || true' EXIT

cd demo
../build/src/jread "$@"

#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
# SPDX-License-Identifier: MIT
# Makes the local marketplace's certificates in DIR: a test CA (ca.pem), a server
# certificate it signed for localhost and 127.0.0.1 (server.pem, server.key), and a
# self-signed one that nobody trusts (stranger.pem, stranger.key). Made at build time so
# that no private key is ever committed.
#
#   make-certificates.sh DIR
set -eu
dir=$1
mkdir -p "$dir"
cd "$dir"
umask 077

san="subjectAltName=DNS:localhost,IP:127.0.0.1"
quiet() { "$@" >/dev/null 2>&1 || { echo "make-certificates.sh: failed: $*" >&2; exit 1; }; }

quiet openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days 3650 \
    -subj "/CN=Local Marketplace Test CA" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
    -keyout ca.key -out ca.pem
quiet openssl req -newkey rsa:2048 -nodes -sha256 -subj "/CN=localhost" -addext "$san" \
    -keyout server.key -out server.csr
printf '%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$san" > server.ext
quiet openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -sha256 -days 3650 \
    -extfile server.ext -out server.pem
quiet openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days 3650 -subj "/CN=localhost" -addext "$san" \
    -keyout stranger.key -out stranger.pem
rm -f server.csr server.ext ca.srl
chmod 644 ca.pem server.pem stranger.pem

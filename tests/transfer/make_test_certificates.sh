#!/bin/sh
# Makes the certificates the HTTPS tests use, in the folder given, with openssl:
#   ca.pem                 a certificate authority the tests trust (never the machine)
#   server.pem/server.key  localhost, 127.0.0.1 and ::1, signed by it
#   expired.pem/.key       the same names, signed by it, valid only in 2020
#   untrusted.pem/.key     the same names, signed by nobody the tests trust
#   done                   made last, once all the others are whole
set -eu
# Started from wine too, whose PATH names Windows folders.
PATH=/usr/bin:/bin:${PATH:-}
cd "$1"
names="subjectAltName=DNS:localhost,IP:127.0.0.1,IP:::1"
key() { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$1" 2>/dev/null; }

key ca.key
openssl req -x509 -new -key ca.key -out ca.pem -days 30 -subj "/CN=KROM test authority" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"

printf '%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$names" > server.ext
for name in server expired; do
  key $name.key
  openssl req -new -key $name.key -out $name.csr -subj "/CN=localhost"
done
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 30 \
  -extfile server.ext 2>/dev/null

# openssl x509 can't date a certificate in the past; openssl ca can.
mkdir -p issued
: > index.txt
cat > ca.cnf <<CNF
[ca]
default_ca = test
[test]
database = index.txt
new_certs_dir = issued
serial = ca.srl
default_md = sha256
policy = anything
copy_extensions = none
[anything]
commonName = supplied
CNF
openssl ca -batch -config ca.cnf -cert ca.pem -keyfile ca.key -in expired.csr -out expired.pem -notext \
  -startdate 20200101000000Z -enddate 20200201000000Z -extfile server.ext 2>/dev/null

key untrusted.key
openssl req -x509 -new -key untrusted.key -out untrusted.pem -days 30 -subj "/CN=localhost" -addext "$names"
: > done

#pragma once
// httppeer::MakeSelfSignedIdentity — a fresh key and a self-signed
// certificate for the https flavour of the local server, made in memory at
// run time (nothing is written to disk or kept in the repository).

#include <string>

namespace httppeer {

struct TlsIdentity {
    std::string certificatePem;  // the self-signed certificate (also its own root)
    std::string privateKeyPem;   // its P-256 key
};

// A certificate for `host`: an IPv4 address ("127.0.0.1") goes into the
// subject-alternative name as an IP entry, anything else as a DNS name.
// Valid from a minute ago for one day. Throws std::runtime_error when
// OpenSSL cannot make it.
TlsIdentity MakeSelfSignedIdentity(const std::string& host);

}  // namespace httppeer

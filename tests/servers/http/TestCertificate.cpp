/*
 * Builds a throwaway P-256 key and a certificate signed with it, and returns both as PEM text.
 * Each OpenSSL object has an owner that frees it, so a failed Check can throw midway without
 * leaking. The steps are ordered: the extensions need the public key in place, and the signature
 * comes last because it covers everything before it.
 */
#include "tests/servers/http/TestCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace httppeer {

namespace {

template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

void AddExtension(X509* cert, int nid, const std::string& value) {
    X509V3_CTX ctx;
    // No configuration database is attached, so values must be complete in the string itself.
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is both issuer and subject; the "hash" key identifier is computed from the
    // subject's public key.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    Check(ext != nullptr, "extension");
    const int added = X509_add_ext(cert, ext, -1);
    // X509_add_ext stores a copy, so ours is freed either way, and before the Check that may
    // throw.
    X509_EXTENSION_free(ext);
    Check(added == 1, "add extension");
}

std::string Pem(const std::function<int(BIO*)>& write) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    Check(bio && write(bio.get()) == 1, "PEM");
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    // The data belongs to the BIO and has no terminating zero, so it is copied by size before the
    // BIO is freed.
    return std::string(data, static_cast<size_t>(size));
}

}  // namespace

TlsIdentity MakeSelfSignedIdentity(const std::string& host) {
    KeyPtr key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "key");
    CertPtr cert(X509_new());
    Check(cert != nullptr, "certificate");
    X509* c = cert.get();
    // Versions count from zero: 2 means X.509 v3, which extensions require.
    Check(X509_set_version(c, 2) == 1, "version");
    ASN1_INTEGER_set(X509_get_serialNumber(c), 1);
    X509_gmtime_adj(X509_getm_notBefore(c), -60);
    X509_gmtime_adj(X509_getm_notAfter(c), 24 * 60 * 60);
    Check(X509_set_pubkey(c, key.get()) == 1, "public key");
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(host.c_str()), -1, -1,
                               0);
    // The issuer equals the subject, as self-signing needs; the name is copied, so the CN must be
    // set by now.
    Check(X509_set_issuer_name(c, name) == 1, "issuer");
    in_addr address{};
    const bool isAddress = ::inet_pton(AF_INET, host.c_str(), &address) == 1;
    AddExtension(c, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(c, NID_subject_key_identifier, "hash");
    AddExtension(c, NID_subject_alt_name, (isAddress ? "IP:" : "DNS:") + host);
    // X509_sign returns the signature's size, not 1, hence the comparison with zero.
    Check(X509_sign(c, key.get(), EVP_sha256()) > 0, "signature");

    TlsIdentity identity;
    identity.certificatePem = Pem([c](BIO* bio) { return PEM_write_bio_X509(bio, c); });
    identity.privateKeyPem = Pem([&key](BIO* bio) {
        // No cipher or passphrase, so the server can load the key without a password.
        return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    return identity;
}

}  // namespace httppeer

/*
 * Generates an EC key, builds a certificate signed with that same key, and writes both out as PEM
 * files. Each OpenSSL object has an owner that frees it, so Check can throw at any step without a
 * leak. The signature covers the names, dates, key and extensions, so signing has to come after
 * all of them are set.
 */
#include "tests/net/test_certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace net_test {

namespace {

// The freeing function is part of the type, so a null or fresh pointer needs no deleter passed to
// it.
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, decltype([](T* p) { Free(p); })>;

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

void WritePem(const std::filesystem::path& path, const auto& write) {
    FILE* f = std::fopen(path.c_str(), "w");
    Check(f != nullptr, "cannot write a PEM file");
    bool ok = write(f);
    // The file is closed before the result is checked, so a failed write does not leave it open.
    std::fclose(f);
    Check(ok, "PEM write failed");
}

}  // namespace

TestCertificate MakeTestCertificate(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "key generation failed");

    Owned<X509, X509_free> cert(X509_new());
    // The field counts from zero: 2 means X.509 version 3, the one that allows extensions.
    X509_set_version(cert.get(), 2);
    // All certificates here share one subject and issuer name, so the serial number tells those of
    // one process apart.
    static long serial = 1;
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial++);
    // Starting an hour in the past tolerates small clock differences; the end is one day ahead.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"),
                               -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);

    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
    // Clients match the host against the alternative names, so both the address and the name are
    // listed. CA:TRUE lets the certificate act as its own trust root.
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        Owned<X509_EXTENSION, X509_EXTENSION_free> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
        Check(ext != nullptr, "extension");
        X509_add_ext(cert.get(), ext.get(), -1);
    }
    // X509_sign returns the signature's size, not 1, on success and 0 on failure.
    Check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signing failed");

    TestCertificate out{dir / "cert.pem", dir / "key.pem"};
    WritePem(out.certFile, [&](FILE* f) { return PEM_write_X509(f, cert.get()) == 1; });
    WritePem(out.keyFile, [&](FILE* f) {
        // With no cipher and no passphrase the key is written unencrypted, so it can be loaded
        // without a prompt.
        return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    });
    return out;
}

}  // namespace net_test

#pragma once
// The one digest call the game makes (MD5 of a message: EVP_Digest with EVP_md5()), for the web
// build, where there is no OpenSSL. Only the web build puts this folder on the include path.
#include <cstddef>

#include "platform/compat/Md5.h"

#define EVP_MAX_MD_SIZE 64

struct qt_evp_md {
    int kind;
};
using EVP_MD = qt_evp_md;
struct ENGINE;

inline const EVP_MD* EVP_md5() {
    static const EVP_MD md5{5};
    return &md5;
}

// Returns 1 and the 16-byte MD5 of `data` in `out`; 0 for a digest other than MD5.
inline int EVP_Digest(const void* data, size_t count, unsigned char* out, unsigned int* size,
                      const EVP_MD* type, ENGINE*) {
    if (type != EVP_md5()) return 0;
    qt_compat::Md5(data, count, out);
    if (size) *size = 16;
    return 1;
}

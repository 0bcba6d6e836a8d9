// Both verbs programs load two of the core library's system libraries only when a
// verb first calls into them: libcrypto (the SHA-256 of model files, which a
// search whose model was checked before never computes) and libpam (the login
// check that unlocks the vault). Loading them at start, with their own
// libraries and relocations, cost every core verb about 3 ms, most of a short
// search's start beside Qt. The functions the core library calls are defined
// here, so the linker names neither library for this program; each one looks
// up its library's own function on first use and calls it. A library that
// cannot be loaded ends the program with the loader's reason and status 127,
// as a program that names it does before main().
#include <dlfcn.h>
#include <openssl/evp.h>
#include <openssl/opensslv.h>
#include <security/pam_appl.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

#define FURROW_TEXT(x) #x
#define FURROW_NUMBER_TEXT(x) FURROW_TEXT(x)

void* loaded(const char* library) {
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        std::fprintf(stderr, "furrow: cannot load %s: %s\n", library, reason ? reason : "not found");
        std::fflush(stderr);
        _exit(127);
    }
    return handle;
}

void* cryptoLibrary() {
    static void* const handle = loaded("libcrypto.so." FURROW_NUMBER_TEXT(OPENSSL_VERSION_MAJOR));
    return handle;
}

void* pamLibrary() {
    static void* const handle = loaded("libpam.so.0");
    return handle;
}

// The library's own function of this name, looked up once.
template <typename Function>
Function* function(void* library, const char* name) {
    void* found = dlsym(library, name);
    if (!found) {
        std::fprintf(stderr, "furrow: a system library lacks %s\n", name);
        std::fflush(stderr);
        _exit(127);
    }
    return reinterpret_cast<Function*>(found);
}

#define FURROW_FORWARD(library, name) \
    static auto* const real = function<decltype(name)>(library(), #name); \
    return real

} // namespace

extern "C" {

const EVP_MD* EVP_sha256(void) {
    FURROW_FORWARD(cryptoLibrary, EVP_sha256)();
}

EVP_MD_CTX* EVP_MD_CTX_new(void) {
    FURROW_FORWARD(cryptoLibrary, EVP_MD_CTX_new)();
}

void EVP_MD_CTX_free(EVP_MD_CTX* context) {
    FURROW_FORWARD(cryptoLibrary, EVP_MD_CTX_free)(context);
}

int EVP_DigestInit_ex(EVP_MD_CTX* context, const EVP_MD* type, ENGINE* engine) {
    FURROW_FORWARD(cryptoLibrary, EVP_DigestInit_ex)(context, type, engine);
}

int EVP_DigestUpdate(EVP_MD_CTX* context, const void* data, size_t count) {
    FURROW_FORWARD(cryptoLibrary, EVP_DigestUpdate)(context, data, count);
}

int EVP_DigestFinal_ex(EVP_MD_CTX* context, unsigned char* digest, unsigned int* size) {
    FURROW_FORWARD(cryptoLibrary, EVP_DigestFinal_ex)(context, digest, size);
}

int EVP_Digest(const void* data, size_t count, unsigned char* digest, unsigned int* size, const EVP_MD* type,
               ENGINE* engine) {
    FURROW_FORWARD(cryptoLibrary, EVP_Digest)(data, count, digest, size, type, engine);
}

int pam_start(const char* service, const char* user, const struct pam_conv* conversation, pam_handle_t** handle) {
    FURROW_FORWARD(pamLibrary, pam_start)(service, user, conversation, handle);
}

int pam_end(pam_handle_t* handle, int status) {
    FURROW_FORWARD(pamLibrary, pam_end)(handle, status);
}

int pam_authenticate(pam_handle_t* handle, int flags) {
    FURROW_FORWARD(pamLibrary, pam_authenticate)(handle, flags);
}

int pam_acct_mgmt(pam_handle_t* handle, int flags) {
    FURROW_FORWARD(pamLibrary, pam_acct_mgmt)(handle, flags);
}

const char* pam_strerror(pam_handle_t* handle, int error) {
    FURROW_FORWARD(pamLibrary, pam_strerror)(handle, error);
}

} // extern "C"

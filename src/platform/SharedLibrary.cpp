#include "SharedLibrary.h"

#include <dlfcn.h>

// Never closed: the libraries start threads and keep global state of their
// own, and a function taken from one may be called until the program ends.
CSharedLibrary::CSharedLibrary(const std::string& soname)
    : m_pHandle(dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL))
{}

void* CSharedLibrary::Symbol(const char* name) const
{
    return m_pHandle ? dlsym(m_pHandle, name) : nullptr;
}

// A system library opened by its versioned soname when the program first
// needs it, rather than by the loader at start-up. It stays loaded for the
// rest of the program: no function taken from it ever dangles.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

class CSharedLibrary {
public:
    // Opens `soname` (say "libcurl.so.4"); IsLoaded tells whether it could.
    explicit CSharedLibrary(const std::string& soname);
    CSharedLibrary(const CSharedLibrary&) = delete;
    CSharedLibrary& operator=(const CSharedLibrary&) = delete;

    bool IsLoaded() const { return m_pHandle != nullptr; }

    // Sets `function` to the library's function `name`, of the type its
    // header declares; false (and null) when the library lacks it.
    template <class Function>
    bool Resolve(const char* name, Function*& function) const
    {
        function = reinterpret_cast<Function*>(Symbol(name));
        return function != nullptr;
    }

private:
    void* Symbol(const char* name) const;

    void* m_pHandle;
};

// The function table `Table` of the library `soname`, built by
// Table::Load(soname) on the first call for that soname and kept for the
// rest of the program; null when the library or one of its functions is
// missing (and it is not tried again). Safe from any thread.
template <class Table>
const Table* LoadedLibrary(const std::string& soname)
{
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<const Table>> tables;
    std::lock_guard lock(mutex);
    auto found = tables.find(soname);
    if (found == tables.end())
        found = tables.emplace(soname, Table::Load(soname)).first;
    return found->second.get();
}

#include "SoundFontImages.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace {

constexpr const char* kPrefix = "glidex-memory:";

using Image = std::vector<std::uint8_t>;

std::mutex& ImagesLock()
{
    static std::mutex lock;
    return lock;
}

std::map<std::string, std::shared_ptr<const Image>>& Images()
{
    static std::map<std::string, std::shared_ptr<const Image>> images;
    return images;
}

struct COpenImage {
    std::shared_ptr<const Image> pImage;
    std::size_t nAt = 0;
};

void* OpenImage(const char* filename)
{
    if (std::strncmp(filename, kPrefix, std::strlen(kPrefix)) != 0)
        return nullptr;
    std::lock_guard lock(ImagesLock());
    const auto it = Images().find(filename);
    if (it == Images().end())
        return nullptr;
    return new COpenImage{it->second};
}

int ReadImage(void* buffer, fluid_long_long_t count, void* handle)
{
    auto* open = static_cast<COpenImage*>(handle);
    if (count < 0 || static_cast<std::size_t>(count) > open->pImage->size() - open->nAt)
        return FLUID_FAILED;
    std::memcpy(buffer, open->pImage->data() + open->nAt, static_cast<std::size_t>(count));
    open->nAt += static_cast<std::size_t>(count);
    return FLUID_OK;
}

int SeekImage(void* handle, fluid_long_long_t offset, int origin)
{
    auto* open = static_cast<COpenImage*>(handle);
    const auto size = static_cast<fluid_long_long_t>(open->pImage->size());
    fluid_long_long_t base = 0;
    if (origin == SEEK_CUR)
        base = static_cast<fluid_long_long_t>(open->nAt);
    else if (origin == SEEK_END)
        base = size;
    else if (origin != SEEK_SET)
        return FLUID_FAILED;
    if (offset < -base || offset > size - base)
        return FLUID_FAILED;
    open->nAt = static_cast<std::size_t>(base + offset);
    return FLUID_OK;
}

fluid_long_long_t TellImage(void* handle)
{
    return static_cast<fluid_long_long_t>(static_cast<COpenImage*>(handle)->nAt);
}

int CloseImage(void* handle)
{
    delete static_cast<COpenImage*>(handle);
    return FLUID_OK;
}

}  // namespace

std::string KeepSoundFontImage(const std::string& name, std::vector<std::uint8_t> image)
{
    std::string key = kPrefix + name;
    std::lock_guard lock(ImagesLock());
    Images()[key] = std::make_shared<const Image>(std::move(image));
    return key;
}

bool AddImageLoader(const CFluidSynthLibrary& fs, fluid_settings_t* settings, fluid_synth_t* synth)
{
    if (!fs.new_fluid_defsfloader || !fs.fluid_sfloader_set_callbacks ||
        !fs.fluid_synth_add_sfloader)
        return false;
    fluid_sfloader_t* loader = fs.new_fluid_defsfloader(settings);
    if (!loader)
        return false;
    fs.fluid_sfloader_set_callbacks(loader, OpenImage, ReadImage, SeekImage, TellImage, CloseImage);
    // The synthesizer owns the loader from here on.
    fs.fluid_synth_add_sfloader(synth, loader);
    return true;
}

#include "GameHash.h"

#include <glib.h>

#include <memory>

std::string GameHash(std::string_view game)
{
    std::unique_ptr<GChecksum, decltype(&g_checksum_free)> checksum(
        g_checksum_new(G_CHECKSUM_SHA256), &g_checksum_free);
    g_checksum_update(checksum.get(), reinterpret_cast<const guchar*>(game.data()),
                      static_cast<gssize>(game.size()));
    return g_checksum_get_string(checksum.get());
}

#include "GameStore.h"

namespace {
IGameStore* g_store = nullptr;
}

void SetGameStore(IGameStore* store) { g_store = store; }
IGameStore* GetGameStore() { return g_store; }

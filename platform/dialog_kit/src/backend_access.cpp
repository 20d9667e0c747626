/*
 * Holds the current backend in an atomic pointer without owning it; RunProgram sets it before
 * starting the application.
 */
#include "dialog_kit/app.h"
#include "dialog_kit/backend.h"

#include <atomic>

namespace dlgkit {
namespace {
std::atomic<Backend*> g_backend{nullptr};
}

void SetBackend(Backend* backend) {
    g_backend.store(backend);
}

Backend* GetBackend() {
    return g_backend.load();
}

int RunProgram(Backend& backend) {
    SetBackend(&backend);
    return AfxWinMain();
}

}  // namespace dlgkit

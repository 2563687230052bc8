// Background loading of the synthesizer and the outputs handed to the cues.
#include "FluidSynthMidi.h"

#include "FluidSynthEngine.h"

#include <utility>

namespace {

// An output on the loaded synthesizer; keeps it alive while open.
class CFluidSynthOutput : public IMidiOutput {
public:
    explicit CFluidSynthOutput(std::shared_ptr<CFluidSynthEngine> engine)
        : m_pEngine(std::move(engine))
    {}

    // Silences the whole shared synthesizer, including notes started through another open output.
    void Reset() override { m_pEngine->AllSoundsOff(); }
    void ShortMsg(std::uint32_t message) override { m_pEngine->ShortMsg(message); }

private:
    std::shared_ptr<CFluidSynthEngine> m_pEngine;
};

}  // namespace

CFluidSynthDriver::CFluidSynthDriver(Target target)
    : CFluidSynthDriver(target, CFluidSynthEngine::DefaultSoundFonts())
{}

CFluidSynthDriver::CFluidSynthDriver(Target target, std::vector<std::string> soundFonts,
                                     std::string library)
    : m_target(target), m_soundFonts(std::move(soundFonts)), m_library(std::move(library))
{}

// The flag is set under the mutex so that the worker cannot miss it between testing its condition
// and going to sleep. A load already under way is not interrupted: join waits for it to end.
// Without any Launch there is no thread to join.
CFluidSynthDriver::~CFluidSynthDriver()
{
    {
        std::lock_guard lock(m_mutex);
        m_bStop = true;
    }
    m_wake.notify_one();
    if (m_worker.joinable())
        m_worker.join();
}

void CFluidSynthDriver::StartLoading()
{
    std::lock_guard lock(m_mutex);
    if (!m_bBusy && !Ready())
        Launch();
}

std::unique_ptr<IMidiOutput> CFluidSynthDriver::Open(int /*device*/)
{
    std::lock_guard lock(m_mutex);
    if (Ready())
        return std::make_unique<CFluidSynthOutput>(m_pEngine);
    if (!m_bBusy)
        Launch();
    return nullptr;
}

// True means only that the work has ended, not that it succeeded.
bool CFluidSynthDriver::WaitIdle(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    return m_idle.wait_for(lock, timeout, [this] { return !m_bBusy; });
}

std::vector<float> CFluidSynthDriver::Render(int frames)
{
    // The engine is copied under the lock and rendered outside it, so other calls are not held up;
    // 512 frames give 1024 floats.
    std::shared_ptr<CFluidSynthEngine> engine;
    {
        std::lock_guard lock(m_mutex);
        if (m_target == Target::Offline && !m_bBusy)
            engine = m_pEngine;
    }
    if (!engine || frames <= 0)
        return {};
    std::vector<float> samples(2 * static_cast<std::size_t>(frames));
    engine->Render(samples.data(), frames);
    return samples;
}

// For the speakers a loaded engine is not enough: without audio this stays false, so the next Open
// launches another attempt.
bool CFluidSynthDriver::Ready() const
{
    return m_pEngine && (m_target == Target::Offline || m_bAudio);
}

// The flag is set first because the worker waits on it; a new thread finds it set and starts work
// without a notification.
void CFluidSynthDriver::Launch()
{
    m_bBusy = true;
    if (m_worker.joinable())
        m_wake.notify_one();
    else
        m_worker = std::thread([this] { RunWorker(); });
}

void CFluidSynthDriver::RunWorker()
{
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_bBusy || m_bStop; });
            if (m_bStop)
                return;  // an unfinished request is dropped
        }
        Work();
    }
}

// The mutex is held only to read the state and to store the result, never during the slow loading
// between.
void CFluidSynthDriver::Work()
{
    std::shared_ptr<CFluidSynthEngine> engine;
    bool retry;
    {
        std::lock_guard lock(m_mutex);
        engine = m_pEngine;
        retry = m_bFailedBefore;
    }
    // An engine kept from an attempt whose audio failed is used again, so only the audio is
    // retried.
    if (!engine)
        engine = CFluidSynthEngine::Load(m_library, m_soundFonts);
    const bool audio = engine && m_target == Target::Speakers && engine->StartAudio(retry);
    {
        std::lock_guard lock(m_mutex);
        m_pEngine = std::move(engine);
        m_bAudio = audio;
        // Ready reads the two members just stored, so this must follow them.
        m_bFailedBefore = !Ready();
        m_bBusy = false;
    }
    m_idle.notify_all();
}

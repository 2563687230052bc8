// A view for the plays without a window: it keeps what it was asked to show
// and its timers' states, so that a test reads the play's effects.
#pragma once

#include "Play.h"
#include "PlayTexts.h"

#include <map>
#include <string>
#include <vector>

// Stands in for the window without running anything by itself: a started timer is only noted, and
// the test fires it by calling the play. With play set, the view also asks it for the tick
// interval and the label and hands status texts back to it.
class CFakePlayView : public IPlayView {
public:
    void Show(const GameEvents& events) override
    {
        for (const GameEvent& event : events) {
            shown.push_back(event);
            // The play turns the event's value into the real interval. A result of 0 or less
            // starts nothing and leaves the tick timer as it was.
            if (event.eKind == GameEvent::Kind::Timer && play != nullptr)
                if (const int ms = play->TickTimerMs(event.nValue); ms > 0)
                    StartTickTimer(ms);
            if (event.eKind == GameEvent::Kind::KillTimer)
                StopTickTimer();
            if (event.eKind == GameEvent::Kind::State)
                ShowStatus(StateText(event.eState, event.nPlayer));
        }
    }
    void LayOut() override {}
    void RedrawAll() override { ++redraws; }
    void PaintNow() override {}
    // Handing the text back is what keeps the play's StatusText in step with the strip, also when
    // a test calls this directly.
    void ShowStatus(const std::string& text) override
    {
        status = text;
        if (play != nullptr)
            play->KeepStatusText(text);
    }
    void ShowLink(const std::string& text, bool) override
    {
        // The play's own label wins over the given text unless it is empty.
        links.push_back(play != nullptr && !play->Label().empty() ? play->Label() : text);
    }
    void Message(const std::string& text) override { messages.push_back(text); }
    void KeepReplay(const Replay& replay, const std::vector<std::string>& names) override
    {
        kept.push_back(replay);
        keptNames.push_back(names);
    }
    std::array<int, kMaxPlayers> Schemes() const override { return {1, 2, 3, 4}; }
    void AskPlayerSettings(int player) override { asked.push_back(player); }
    void GameStarts() override { ++starts; }
    void ShowGameCursor() override {}
    void TakeFocus() override {}
    void StartTickTimer(int ms) override
    {
        tickMs = ms;
        // Counts the starts, so one that was stopped again straight away still shows.
        ++tickStarts;
    }
    void StopTickTimer() override { tickMs = 0; }
    bool IsTickTimerRunning() const override { return tickMs > 0; }
    // A timer counts as running until StopTimer, even after the test has fired it.
    void StartTimer(PlayTimer timer, int ms, bool) override { timers[timer] = ms; }
    void StopTimer(PlayTimer timer) override { timers[timer] = 0; }
    bool IsTimerRunning(PlayTimer timer) const override
    {
        // A timer never started has no entry, and operator[] would not compile in a const method.
        const auto it = timers.find(timer);
        return it != timers.end() && it->second > 0;
    }
    bool IsHolding() const override { return holding; }
    void EndHold() override { holding = false; }
    void ShowCountdown(int number) override { countdown = number; }

    // Not owned. While null, events are recorded but start no tick timer.
    IPlay* play = nullptr;  // the play shown, asked as the window asks it
    GameEvents shown;
    std::string status;
    std::vector<std::string> links;
    std::vector<std::string> messages;
    std::vector<Replay> kept;
    std::vector<std::vector<std::string>> keptNames;
    std::vector<int> asked;
    std::map<PlayTimer, int> timers;
    int tickMs = 0;  // the tick timer's interval; 0: off
    int tickStarts = 0;
    int countdown = 0;
    int redraws = 0;
    int starts = 0;
    bool holding = false;
};

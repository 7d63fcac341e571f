#pragma once
// A timer that rests while it has nothing to do: the window's timers tick
// only while a collection is pending or a flash is lit, so an idle tool
// costs no CPU.
class QTimer;

// Starts timer when run is true and it rests, stops it when run is false.
// A running timer is left alone, so its ticks keep their rhythm.
void RunWhile(QTimer *timer, bool run);

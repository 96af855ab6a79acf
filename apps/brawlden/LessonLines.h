#pragma once
// LessonLines — the battle lessons for a run of the game: on or off, the
// start page's tutorial stage, the "tutor:" lines and a walk's pilot step.
//
// InstallLessons(on, print) sets UITutorSystem::LessonsOff to !on; with the
// lessons on, each start page that loads gets the tutorial stage (606) as
// the stage a new player is sent to, before it is created. Every lesson
// notice becomes a line:
//   tutor: <lesson> start
//   tutor: step <text id> <path of the copy the step waits on, or ->
//   tutor: <lesson> end <names of the flags it set, or ->
// printed through `print` by the returned flush, which the run calls after
// each frame: a lesson started by the battle's win prints after the
// battle's own lines of that win.
//
// StartWalkPilot(lessons, why) is a walk's pilot step: once the battle's
// stick shows, a BattleAutoPilot plays the battle through its HUD (its
// taps unprinted), answering the lesson steps first when lessons run;
// false with why until then; true at once when the battle has its pilot
// already (InstallScriptPilot).
//
// InstallScriptPilot(attack, lessons) is `--pilot` with `--script`: each
// scene that loads with a battle driver (the root "BattleLogicController")
// gets a BattleAutoPilot in that scene at its load, attacking or idle,
// through the scene's HUD ("/HUD") when it has one, its taps unprinted,
// and a WalkFightWatch beside it (its "watch:" lines when the scene goes);
// the pilot goes with the scene and the walk goes on after the battle.

#include <functional>
#include <string>

std::function<void()> InstallLessons(bool on, const std::function<void(const std::string&)>& print);
bool StartWalkPilot(bool lessons, std::string& why);
void InstallScriptPilot(bool attack, bool lessons);

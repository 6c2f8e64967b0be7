#pragma once
// A task's texts on the screen: directions in the directions window, text
// lines in the T window, question lines in the question window before every
// attempt, and the feedback of a matched answer. Everything is written with
// put_text, so the lines may hold directives. Each returns true, or false when a
// write failed or the T window could not be made.

#include <string>
#include <vector>

#include "lesson/task_record.h"

namespace tarvo::player {

bool show_directions(const TaskRecord& task);
// The T window, made titled `lesson_title` when the lesson has none yet.
bool show_texts(const TaskRecord& task, const std::string& lesson_title);
bool show_questions(const TaskRecord& task);

// The feedback lines of an answer as they stand.
std::vector<std::string> feedback_lines(const AnswerEntry& answer);
// Writes the lines (each cut at "<SPCK" in the general edition) into the
// question window, behind "<D>" when D is set; then fits the T window and
// pops up the D window when they received text.
bool show_feedback(TaskOptions options, const std::vector<std::string>& lines);
bool show_feedback(TaskOptions options, const AnswerEntry& answer);

}  // namespace tarvo::player

#pragma once

#include <functional>

class QDialog;

// How the report runners show their filter dialogs: modally, or in test mode
// shown without a loop of their own while the next queued answer plays the
// user's part (sets the controls, clicks OK or Cancel). Without a queued
// answer a test's dialog is cancelled.
namespace ReportDialogs {

// Answers the dialog's result (QDialog::Accepted or Rejected).
int ShowModal(QDialog& dialog);

void setTestMode(bool on);
void setNextAnswer(const std::function<void(QDialog&)>& answer);

} // namespace ReportDialogs

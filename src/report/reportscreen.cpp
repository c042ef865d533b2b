#include "report/reportscreen.h"

ReportScreen::ReportScreen(Session &session, QWidget *parent) : SessionScreen(session, parent)
{
    setObjectName(QStringLiteral("framerelatorio"));
}

void ReportScreen::refresh() {}

void ReportScreen::save() {}

void ReportScreen::print() {}

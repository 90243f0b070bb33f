#pragma once
// Qt's own texts (the Yes and No of a message box, for example) in the user's language.
class QCoreApplication;

// Loads Qt's translations for the system locale from Qt's translations folder and installs
// them in `application`; without a translation for the locale Qt's English texts stay.
void InstallQtTranslations(QCoreApplication& application);

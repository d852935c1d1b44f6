#pragma once

#include <QString>
#include <optional>
#include <vector>

// The interface texts a new database gets, per language number (1 Danish, 3 Swedish,
// 4 Norwegian). The Danish texts are the windows' own captions.
struct DefaultText
{
    int language;
    int number;
    QString text;
};

const std::vector<DefaultText> &defaultTexts();

// The built-in text of this number in a language, for what must be said before the database and
// its texts are open; Danish for a language without texts, "" for a number without a text.
QString builtInLanguageText(std::optional<int> language, int number);

/*
 * Checks that one search term becomes four forms: a glob that matches the term anywhere, a regex
 * that matches it without regard to case, a quoted full-text phrase, and its length in characters.
 * The data slot gives each term with the four forms it expects, and the test slot compares the
 * four helpers against them.
 */
#include "data/searchpattern.h"

#include <QTest>

class TestSearchPattern : public QObject
{
    Q_OBJECT

private slots:
    void patterns_data()
    {
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("glob");
        QTest::addColumn<QString>("regex");
        QTest::addColumn<QString>("fts");
        QTest::addColumn<int>("length");
        // Each cased letter becomes a bracket pair of both cases. The glob adds a star on each
        // side so the term may sit anywhere in the text; the regex does not.
        QTest::newRow("letters") << "Bo"
                                 << "*[bB][oO]*"
                                 << "[bB][oO]"
                                 << "\"Bo\"" << 2;
        QTest::newRow("danish letters") << "ÆØå"
                                        << "*[æÆ][øØ][åÅ]*"
                                        << "[æÆ][øØ][åÅ]"
                                        << "\"ÆØå\"" << 3;
        // The blank is kept as typed in the glob and escaped in the regex.
        QTest::newRow("digits and blank") << "4 7"
                                          << "*4 7*"
                                          << "4\\ 7"
                                          << "\"4 7\"" << 3;
        // SQL wildcards are left as typed in the glob but escaped in the regex.
        QTest::newRow("sql wildcards") << "5%_"
                                       << "*5%_*"
                                       << "5\\%\\_"
                                       << "\"5%_\"" << 3;
        // Glob specials are wrapped in brackets so they match themselves, e.g. "*" becomes "[*]".
        QTest::newRow("glob wildcards") << "*?[]"
                                        << "*[*][?][[]]*"
                                        << "\\*\\?\\[\\]"
                                        << "\"*?[]\"" << 4;
        QTest::newRow("regex specials") << "a.b^$(|)+\\"
                                        << "*[aA].[bB]^$(|)+\\*"
                                        << "[aA]\\.[bB]\\^\\$\\(\\|\\)\\+\\\\"
                                        << "\"a.b^$(|)+\\\"" << 10;
        // Inside the phrase a double quote is doubled, so x"y gives "x""y".
        QTest::newRow("double quote") << "x\"y"
                                      << "*[xX]\"[yY]*"
                                      << "[xX]\\\"[yY]"
                                      << "\"x\"\"y\"" << 3;
        // Characters that have no other case are left bare in both patterns.
        QTest::newRow("no case, non-ascii") << "½€"
                                            << "*½€*"
                                            << "½€"
                                            << "\"½€\"" << 2;
        // The emoji takes two UTF-16 units but counts as one character, so the length is 3 and not
        // 4.
        QTest::newRow("outside the basic plane")
            << QString::fromUtf8("😀ab") << QString::fromUtf8("*😀[aA][bB]*") << QString::fromUtf8("😀[aA][bB]")
            << QString::fromUtf8("\"😀ab\"") << 3;
    }
    void patterns()
    {
        QFETCH(QString, term);
        QFETCH(QString, glob);
        QFETCH(QString, regex);
        QFETCH(QString, fts);
        QFETCH(int, length);
        QCOMPARE(globPattern(term), glob);
        QCOMPARE(regexPattern(term), regex);
        QCOMPARE(ftsPhrase(term), fts);
        QCOMPARE(termLength(term), length);
    }
};

QTEST_GUILESS_MAIN(TestSearchPattern)
#include "tst_searchpattern.moc"

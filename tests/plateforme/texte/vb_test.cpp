/*
 * Pins down the text and number functions of the vb namespace by comparing their results with
 * literal values. Most tests walk a table: string results go through the shared verifie helper,
 * numeric and boolean ones through a local table whose loop prints the failing input. The tests
 * share no state, so they can run in any order. Positions in strings count from 1, and
 * out-of-range arguments are expected to give a plain value such as an empty string or 0.
 */
#include <gtest/gtest.h>

#include "plateforme/texte/vb.h"

using namespace vb;

namespace {

// The call under test runs while the table is being built, so obtenu already holds its result.
struct CasTexte {
  QString obtenu;
  QString attendu;
};

// Uses EXPECT, not ASSERT, so one wrong case doesn't hide the ones after it; the index in the
// message tells apart cases that expect the same text.
void verifie(const std::vector<CasTexte>& cas) {
  for (size_t i = 0; i < cas.size(); ++i)
    EXPECT_EQ(cas[i].obtenu, cas[i].attendu) << "case " << i << ": \"" << cas[i].attendu.toStdString() << "\"";
}

}  // namespace

TEST(Nombres, StrEtCStr) {
  verifie({
      {Str(12), " 12"},
      {Str(0), " 0"},
      {Str(-3), "-3"},
      {Str(qint64{2300}), " 2300"},
      {Str(1.5), " 1.5"},
      {Str(-0.5), "-.5"},
      {Str(0.25), " .25"},
      {Str(120.0), " 120"},  // a Double holding a whole number prints without decimals
      {Str(1e15), " 1E+15"},
      {CStr(12), "12"},
      {CStr(-7), "-7"},
      {CStr(1.0), "1"},
      {CStr(0.5), "0.5"},
      {CStr(2.0 / 3.0), "0.666666666666667"},
  });
}

// Val reads the longest numeric start and ignores the rest, giving 0 when there is none. Blanks
// are skipped even between digits, so "1 2 3" is 123, and an exponent without digits is dropped,
// so "1e" is 1. The last case exceeds a signed 64-bit integer.
TEST(Nombres, Val) {
  struct {
    const char* texte;
    double valeur;
  } cas[] = {
      {"", 0},
      {"abc", 0},
      {"12", 12},
      {"  12", 12},
      {"0007", 7},
      {"12abc", 12},
      {"1 2 3", 123},
      {"-3", -3},
      {"+4", 4},
      {" 1.5x", 1.5},
      {".5", 0.5},
      {"1e2", 100},
      {"1e", 1},
      {"17/08/1789", 17},
      {"AN", 0},
      {"- 3", -3},
      {"\t8", 8},
      {"1.2.3", 1.2},
      {"1789-", 1789},
      {"123456789012345", 123456789012345.0},
      {"12345678901234567890", 12345678901234567890.0},
  };
  for (const auto& c : cas) EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.texte)), c.valeur) << c.texte;
}

// Stricter than Val: the whole text must be a number. Outer spaces pass, but an inner space or a
// leading tab, both skipped by Val, are refused.
TEST(Nombres, IsNumeric) {
  struct {
    const char* texte;
    bool numerique;
  } cas[] = {
      {"12", true},     {" 12 ", true}, {"-3", true},   {"+3", true},  {"1.5", true},  {".5", true},
      {"5.", true},     {"0007", true}, {"", false},    {" ", false},  {"-", false},   {".", false},
      {"1.2.3", false}, {"12a", false}, {"1 2", false}, {"BR", false}, {"1,5", false}, {"\t12", false},
  };
  for (const auto& c : cas) EXPECT_EQ(IsNumeric(QString::fromUtf8(c.texte)), c.numerique) << c.texte;
}

// What a typed number must be: no blank, sign or point, and no digit of another script.
TEST(Nombres, AllDigits) {
  for (const char* oui : {"0", "00015", "1780"}) EXPECT_TRUE(AllDigits(QString::fromUtf8(oui))) << oui;
  for (const char* non : {"", " 12", "-3", "1.5", "12a", "\u0661\u0662"}) {
    EXPECT_FALSE(AllDigits(QString::fromUtf8(non))) << non;
  }
}

// Round and CLng send exact halves to the even neighbour, so 2.5 gives 2 but 3.5 gives 4, and
// 2.5001 is no longer a half and gives 3. Int goes down, not toward zero: -2.5 gives -3.
TEST(Nombres, ArrondiAuPair) {
  struct {
    double d;
    qint64 arrondi;
    qint64 plancher;
  } cas[] = {
      {0.5, 0, 0},   {1.5, 2, 1},    {2.5, 2, 2},    {3.5, 4, 3},    {2.4999, 2, 2}, {2.5001, 3, 2},
      {-0.5, 0, -1}, {-1.5, -2, -2}, {-2.5, -2, -3}, {-2.6, -3, -3}, {7, 7, 7},      {64.5, 64, 64},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(Round(c.d), c.arrondi) << c.d;
    EXPECT_EQ(CLng(c.d), c.arrondi) << c.d;
    EXPECT_EQ(Int(c.d), c.plancher) << c.d;
  }
}

// Only spaces go: tabs and line ends stay, and they shield any blank behind them.
TEST(Chaines, TrimNeRetireQueLesBlancs) {
  verifie({
      {Trim("  a b  "), "a b"},
      {Trim("\r\nabc\r\n"), "\r\nabc\r\n"},
      {Trim(" \tx\t "), "\tx\t"},
      {LTrim("  x  "), "x  "},
      {RTrim("  x  "), "  x"},
      {Trim("   "), ""},
      {Trim(""), ""},
  });
}

// A start below 1 counts as 1, a length past the end is cut short, and a zero or negative length
// gives an empty string.
TEST(Chaines, MidLeftRightNeEchouentJamais) {
  const QString s = QStringLiteral("Gérard");
  verifie({
      {Mid(s, 1, 2), "Gé"},
      {Mid(s, 2), "érard"},
      {Mid(s, 5, 10), "rd"},
      {Mid(s, 7), ""},
      {Mid(s, 100, 3), ""},
      {Mid(s, 0, 2), "Gé"},
      {Mid(s, 3, 0), ""},
      {Mid(s, 3, -1), ""},
      {Mid("", 1, 1), ""},
      {Left(s, 3), "Gér"},
      {Left(s, 0), ""},
      {Left(s, 50), "Gérard"},
      {Left(s, -2), ""},
      {Right(s, 2), "rd"},
      {Right(s, 50), "Gérard"},
      {Right(s, -1), ""},
  });
  EXPECT_EQ(Len(s), 6);  // characters, not bytes
  EXPECT_EQ(Len(""), 0);
}

TEST(Chaines, CasseDesLettresAccentuees) {
  verifie({
      {UCase("gérard"), "GÉRARD"},
      {LCase("Aîné"), "aîné"},
      {LCase("ÉLISABETH"), "élisabeth"},
      {UCase("àâäçèéêëîïôöùûüÿœæ"), "ÀÂÄÇÈÉÊËÎÏÔÖÙÛÜŸŒÆ"},
      {LCase("ÀÂÄÇÈÉÊËÎÏÔÖÙÛÜŸŒÆ"), "àâäçèéêëîïôöùûüÿœæ"},
      {UCase("Straße"), "STRAßE"},  // one character for one: the length is kept
      {UCase("d'Aubigné 12"), "D'AUBIGNÉ 12"},
  });
  EXPECT_EQ(Len(UCase("Straße")), 6);
}

// The result counts from the start of the text, not from debut: searching "abcabc" for "c" from 4
// gives 6. An empty search text is found at debut itself, and 0 means not found.
TEST(Chaines, InStr) {
  struct {
    int debut;
    const char* s;
    const char* cherche;
    int position;
  } cas[] = {
      {1, "Jean et Marie", " et ", 5},
      {1, "Jean et Marie", " ET ", 0},  // exact case
      {1, "abcabc", "c", 3},
      {4, "abcabc", "c", 6},
      {7, "abcabc", "c", 0},
      {1, "DUPONT...(martin ?)", "...(", 7},
      {1, "", "a", 0},
      {1, "abc", "", 1},
      {3, "abc", "", 3},
      {0, "abc", "a", 1},
      {1, "photo.JPG", ".jpg", 0},
      {1, "née à Guéret", "à", 5},
  };
  for (const auto& c : cas)
    EXPECT_EQ(InStr(c.debut, QString::fromUtf8(c.s), QString::fromUtf8(c.cherche)), c.position)
        << c.s << " / " << c.cherche << " from " << c.debut;
  // Without a start, the search begins at the first character.
  EXPECT_EQ(InStr("Marie", "ri"), 3);
}

TEST(Chaines, Divers) {
  verifie({
      {Space(3), "   "},
      {Space(-1), ""},
      {String(4, QLatin1Char('0')), "0000"},
      {String(0, QLatin1Char('0')), ""},
      {Replace("a,b,,c", ",", ";"), "a;b;;c"},
      {Replace("aAa", "a", "x"), "xAx"},
      {Replace("abc", "", "x"), "abc"},
      {vbCrLf(), "\r\n"},
      {Chr(13) + Chr(10), "\r\n"},
      {Chr(34), "\""},
      {Chr(0xC9), "É"},
  });
  EXPECT_EQ(Asc("É"), 0xC9);
  EXPECT_EQ(Asc(""), 0);
  // Empty fields are kept, between separators and after the last one. The parentheses keep the
  // macro from splitting its arguments at the commas inside the braces.
  EXPECT_EQ(Split("a.jpg,,b.jpg", ","), (QStringList{"a.jpg", "", "b.jpg"}));
  EXPECT_EQ(Split("a.jpg", ","), QStringList{"a.jpg"});
  // Empty text gives no field at all, unlike QString::split, which returns one empty string.
  EXPECT_EQ(Split("", ","), QStringList{});
  EXPECT_EQ(Split("a,", ","), (QStringList{"a", ""}));
}

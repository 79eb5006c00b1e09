/*
 * Gives the tests two independent references for an act of the entry window: what its boxes showed
 * and what its rules demand. vue_saisie reads the boxes into rows and montree lays them over the
 * working tables' act; selon_les_regles computes the expected act from the typed input alone, and
 * ecarts_aux_regles compares that with what was stored, through meme_valeur. cachees_fausses
 * covers the columns no box shows, by comparing the states before and after a gesture. The act's
 * key is composed both in vue_saisie and in selon_les_regles, and a person's reference is that key
 * followed by the role, so the two compositions must stay alike.
 */
#include "programme/sans_perte/vue_saisie.h"

#include <QDate>
#include <algorithm>
#include <set>
#include <tuple>

#include "programme/sans_perte/regles.h"
#include "saisie/fsaisie.h"

namespace sans_perte {
namespace {

// Columns that meme_valeur compares with their slashes removed.
const QStringList kDates = {QStringLiteral("dateacte"), QStringLiteral("dateven"), QStringLiteral("datenais"),
                            QStringLiteral("datedeces")};
// Columns that meme_valeur compares as whole numbers. A column in neither list is compared as
// text, so "030" and "30" differ for an age.
const QStringList kNombres = {QStringLiteral("numero"),   QStringLiteral("jev"),       QStringLiteral("typindiv"),
                              QStringLiteral("metier"),   QStringLiteral("parente"),   QStringLiteral("domicile"),
                              QStringLiteral("lieunais"), QStringLiteral("lieudeces"), QStringLiteral("origine")};

// The text of a text box or combo; another kind of control gives an empty string.
QString texte(const Control& c) {
  if (const auto* t = dynamic_cast<const TextBox*>(&c)) return t->text();
  if (const auto* l = dynamic_cast<const ComboBox*>(&c)) return l->text();
  return {};
}

}  // namespace

// Reads the window without changing it. The key comes first, because the frame's reference and the
// person's act column are built from it.
std::optional<VueSaisie> vue_saisie(Application& app) {
  auto* f = dynamic_cast<Fsaisie*>(app.loadedByType(typeid(Fsaisie)));
  if (!f || !f->visible()) return std::nullopt;
  EnteteActe& e = f->entete();
  VueSaisie v;
  const QString commune = e.codeCom.text().trimmed();
  // Without one of these four boxes no whole key can be composed, so there is no view at all
  // rather than one under a partial key.
  if (commune.isEmpty() || e.Typeacte.text().isEmpty() || e.Annee.text().isEmpty() || e.Numero.text().isEmpty())
    return std::nullopt;
  // A commune of five characters gets a space to make six, and the number is padded to four
  // digits: "87085", "B", "1780" and "3" give "87085 B17800003". A longer number is kept whole.
  v.clef = (commune.size() == 5 ? commune + QLatin1Char(' ') : commune) + e.Typeacte.text() + e.Annee.text() +
           (e.Numero.text().size() < 4 ? e.Numero.text().rightJustified(4, QLatin1Char('0')) : e.Numero.text());
  // The boxes' raw texts, not the padded forms of the key: a number shown as "3" stays "3" here.
  // meme_valeur absorbs such differences later.
  for (const auto& [colonne, boite] :
       std::initializer_list<std::pair<const char*, const Control*>>{{"comacte", &e.codeCom},
                                                                     {"typeacte", &e.Typeacte},
                                                                     {"annee", &e.Annee},
                                                                     {"numero", &e.Numero},
                                                                     {"dateacte", &e.dateacte},
                                                                     {"heureacte", &e.heureacte},
                                                                     {"jev", &e.jev},
                                                                     {"dateven", &e.dateven},
                                                                     {"heureven", &e.Heureven},
                                                                     {"lieueven", &e.Lieueven},
                                                                     {"notaire", &e.Notaire},
                                                                     {"notes", &e.Notes},
                                                                     {"comment", &e.Comment},
                                                                     {"photo", &e.Nphoto}})
    v.acte[QString::fromLatin1(colonne)] = texte(*boite);
  CoteIndividu& i = f->individu();
  const QString role = i.codetypeindiv.text().trimmed();
  // Set even when the first name is empty: with a frame but no person, Session::note_la_saisie
  // knows which person to forget. A role that is blank or "0" names nobody.
  if (i.Fraindiv.visible() && !role.isEmpty() && role != QLatin1String("0")) v.cadre = v.clef + role;
  if (!v.cadre.isEmpty() && !i.Prenom.text().isEmpty()) {
    Ligne p;
    for (const auto& [colonne, boite] :
         std::initializer_list<std::pair<const char*, const Control*>>{{"qualite", &i.qualite},
                                                                       {"nom", &i.nom},
                                                                       {"prenom", &i.Prenom},
                                                                       {"prenom1", &i.prenom1},
                                                                       {"prenom2", &i.prenom2},
                                                                       {"surnom", &i.surnom},
                                                                       {"sexe", &i.sexe},
                                                                       {"age", &i.age},
                                                                       {"majeur", &i.majeur},
                                                                       {"defunt", &i.defunt},
                                                                       {"metier", &i.codemetier},
                                                                       {"datenais", &i.nais},
                                                                       {"datedeces", &i.deces},
                                                                       {"parente", &i.codeparente},
                                                                       {"veuvage", &i.veuvage},
                                                                       {"signatures", &i.Signature},
                                                                       {"comment", &i.comindiv},
                                                                       {"typindiv", &i.codetypeindiv}})
      p[QString::fromLatin1(colonne)] = texte(*boite);
    // A place is its code or, when its free text is not blank, that text.
    for (const auto& [code, libre, boite_code, boite_libre] :
         std::initializer_list<std::tuple<const char*, const char*, const Control*, const Control*>>{
             {"domicile", "libredom", &i.codelieudom, &i.libredom},
             {"lieunais", "librenais", &i.codelieunais, &i.librenais},
             {"lieudeces", "libredcd", &i.codelieudcd, &i.libredcd},
             {"origine", "libreori", &i.codelieuori, &i.libreori}}) {
      // Code and free text exclude each other: the one not in use is written as empty, so that it
      // also replaces what the working tables held. A free text of spaces alone counts as blank
      // and leaves the code in force.
      const bool ecrit = !texte(*boite_libre).trimmed().isEmpty();
      p[QString::fromLatin1(code)] = ecrit ? QString() : texte(*boite_code);
      p[QString::fromLatin1(libre)] = ecrit ? texte(*boite_libre) : QString();
    }
    p[QStringLiteral("codacte")] = v.clef;
    v.personne = std::make_pair(v.cadre, p);
  }
  return v;
}

// Works on its own copy of the base. When the working tables do not hold the act under the key
// shown, they come back unchanged, with no person added.
Base montree(Base travail, const VueSaisie& vue, const std::map<QString, Ligne>& personnes) {
  const auto a = travail.actes.find(vue.clef);
  if (a == travail.actes.end()) return travail;
  // Column by column, so that the columns no box shows keep the working tables' values.
  for (const auto& [colonne, v] : vue.acte) a->second[colonne] = v;
  std::vector<QString>& refs = travail.par_acte[vue.clef];
  for (const auto& [ref, p] : personnes) {
    // References begin with their act's key, which sets aside persons remembered from another act.
    if (!ref.startsWith(vue.clef)) continue;
    Ligne& l = travail.personnes[ref];
    for (const auto& [colonne, v] : p) l[colonne] = v;
    l[QStringLiteral("ref")] = ref;
    // A person added from the window must be listed under its act too, or a walk through par_acte
    // would miss it; one already listed is not listed twice.
    if (std::find(refs.begin(), refs.end(), ref) == refs.end()) refs.push_back(ref);
  }
  return travail;
}

// Uses the typed input and the base as it stood before, never the window's boxes: a value the
// window derives wrongly, shows and stores can then still be told apart. `locale` must therefore
// be read before the act is stored.
Base selon_les_regles(const ActeTape& t, const Base& locale) {
  // "14051780" becomes "14/05/1780"; the eight digits are a precondition, not checked here.
  const QString date = t.date.left(2) + QLatin1Char('/') + t.date.mid(2, 2) + QLatin1Char('/') + t.date.mid(4, 4);
  const QString annee = t.date.mid(4, 4);
  // Commune, type and year in the key's own form, "87085 B1780" for instance, so that a prefix
  // test finds the acts that share one numbering.
  const QString prefixe = (t.commune.size() == 5 ? t.commune + QLatin1Char(' ') : t.commune) + t.type + annee;
  std::vector<qint64> pris;
  for (const auto& [clef, a] : locale.actes)
    if (clef.startsWith(prefixe)) pris.push_back(valeur(a, QStringLiteral("numero")).toLongLong());
  // The search for a gap below relies on ascending order; the keys' text order does not ensure it
  // once numbers pass four digits.
  std::sort(pris.begin(), pris.end());
  qint64 numero = 1;
  // With 1, 2 and 4 taken, numero goes to 2, then 3, and stops at 4: the result is 3. With nothing
  // taken it stays 1, and with no gap it ends one past the last.
  for (const qint64 n : pris) {
    if (n != numero) break;
    numero = n + 1;
  }
  const QString chiffres = QString::number(numero);
  // max keeps the count of zeros from going negative when the number has more than four digits.
  const QString clef = prefixe + QString(std::max<qsizetype>(0, 4 - chiffres.size()), QLatin1Char('0')) + chiffres;
  // No days typed counts as 0, which puts the event on the act's date.
  const qint64 jours = t.jours.isEmpty() ? 0 : t.jours.toLongLong();
  const QDate jour = QDate::fromString(date, QStringLiteral("dd/MM/yyyy"));
  Base r;
  // The typed boxes come first and the derived columns are written over them, so a derived value
  // wins if both name the same column.
  Ligne a = t.entete;
  // The value 999999 for jev is not subtracted: the event takes the act's date. Otherwise the
  // calendar does the work: 01/03/1780 less 1 day is 29/02/1780, and 02/01/1781 less 3 is
  // 30/12/1780.
  for (const auto& [colonne, v] : std::initializer_list<std::pair<const char*, QString>>{
           {"clef", clef},
           {"comacte", t.commune},
           {"typeacte", t.type},
           {"annee", annee},
           {"numero", chiffres},
           {"dateacte", date},
           {"jev", QString::number(jours)},
           {"cejour", QStringLiteral("N")},
           {"dateven", jours == 999999 ? date : jour.addDays(-jours).toString(QStringLiteral("dd/MM/yyyy"))},
           {"lieueven", t.commune},
           {"datecomp", date_en_mots(date)}})
    a[QString::fromLatin1(colonne)] = v;
  r.actes[clef] = a;
  for (const auto& [role, boites] : t.personnes) {
    Ligne p = boites;
    const QString ref = clef + QString::number(role);
    p[QStringLiteral("ref")] = ref;
    p[QStringLiteral("codacte")] = clef;
    p[QStringLiteral("typindiv")] = QString::number(role);
    // try_emplace leaves a code that was given as it is and fills in only a missing one.
    for (const char* code : {"metier", "parente"}) p.try_emplace(QString::fromLatin1(code), QStringLiteral("0"));
    // No code chosen: a place is its free text, or nothing.
    for (const auto& [code, libre] : std::initializer_list<std::pair<const char*, const char*>>{
             {"domicile", "libredom"}, {"lieunais", "librenais"}, {"lieudeces", "libredcd"}, {"origine", "libreori"}}) {
      // The code is overwritten whatever was given, while the free text is kept if there is one.
      p[QString::fromLatin1(code)] = QStringLiteral("0");
      p.try_emplace(QString::fromLatin1(libre), QString());
    }
    // The person goes into both maps: ecarts_aux_regles takes the references from par_acte, then
    // looks each up in personnes with at(), which throws if it is missing.
    r.personnes[ref] = p;
    r.par_acte[clef].push_back(ref);
  }
  return r;
}

// The comparison goes one way: acts, persons and columns that only `range` holds are not reported.
// An empty list means that no difference was found.
QStringList ecarts_aux_regles(const Base& attendu, const Base& range) {
  QStringList r;
  // Names the stored value first and the expected one second, as in "dateven '11/05/1780', by its
  // rule '12/05/1780'".
  const auto compare = [&r](const QString& qui, const Ligne& voulu, const Ligne& tenu) {
    for (const auto& [colonne, v] : voulu)
      if (const QString w = valeur(tenu, colonne); !meme_valeur(colonne, v, w))
        r << qui + QLatin1Char(' ') + colonne + QStringLiteral(" '") + w + QStringLiteral("', by its rule '") + v +
                 QLatin1Char('\'');
  };
  for (const auto& [clef, a] : attendu.actes) {
    const auto d = range.actes.find(clef);
    if (d == range.actes.end()) {
      // A wrong number gives another key, so it shows up here as an act not stored. Its persons
      // are then skipped, since they would be missing under that key for the same reason.
      r << QStringLiteral("act ") + clef + QStringLiteral(" not stored");
      continue;
    }
    compare(QStringLiteral("act ") + clef, a, d->second);
    if (const auto p = attendu.par_acte.find(clef); p != attendu.par_acte.end())
      for (const QString& ref : p->second) {
        // Looked up by reference among the stored persons, so a person stored under another role
        // is reported as not stored.
        const auto q = range.personnes.find(ref);
        if (q == range.personnes.end())
          r << QStringLiteral("person ") + ref + QStringLiteral(" not stored");
        else
          compare(QStringLiteral("person ") + ref, attendu.personnes.at(ref), q->second);
      }
  }
  return r;
}

bool meme_valeur(const QString& colonne, const QString& a, const QString& b) {
  // Null is turned into an empty text before anything else, which makes the two alike in the three
  // kinds of comparison.
  const auto nu = [](const QString& v) { return v == kNul ? QString() : v; };
  QString x = nu(a), y = nu(b);
  if (kDates.contains(colonne)) {
    // "12/05/1780" and "12051780" both become "12051780".
    x.remove(QLatin1Char('/'));
    y.remove(QLatin1Char('/'));
  } else if (kNombres.contains(colonne)) {
    bool ox = false, oy = false;
    const qint64 nx = x.trimmed().isEmpty() ? 0 : x.trimmed().toLongLong(&ox);
    const qint64 ny = y.trimmed().isEmpty() ? 0 : y.trimmed().toLongLong(&oy);
    // Numbers decide only if both sides are empty or readable: "0001" equals "1", and an empty box
    // equals "0". If one side cannot be read as a number, the texts are compared as they are, so
    // that its failed conversion to 0 does not pass for a real 0.
    if ((ox || x.trimmed().isEmpty()) && (oy || y.trimmed().isEmpty())) return nx == ny;
  }
  return x == y;
}

// Walks the acts present after the gesture in the local base and then in the working tables, finds
// for each the row it came from, and tests its hidden columns against that row. An act that is
// gone afterwards is not examined.
QStringList cachees_fausses(const Etat& avant, const Etat& apres) {
  QStringList r;
  const QString locale = QStringLiteral("bdd/releves.mdb"), travail = locale + QStringLiteral("#travail");
  // Static, because `de` returns a reference: a base absent from a state is read as this empty
  // one, which must outlive the call.
  static const Base rien;
  const auto de = [](const Etat& e, const QString& nom) -> const Base& {
    const auto b = e.find(nom);
    return b == e.end() ? rien : b->second;
  };
  const Base &sa = de(avant, locale), &ta = de(avant, travail);
  // The window's acts: those of the working tables before or after, and an act the one before was retyped to (a
  // key of its commune and year that came).
  std::set<QString> siennes;
  for (const auto* b : {&ta, &de(apres, travail)})
    for (const auto& [clef, x] : b->actes) siennes.insert(clef);
  // An act that is new to the local base counts as the window's when the working tables held
  // exactly one act of the same commune and year. In "87085 B17800003" the first six characters
  // are the commune and the four from index 7 the year; the type at index 6 and the number are
  // left out, since retyping may change them.
  const auto sienne = [&](const QString& clef) {
    return siennes.count(clef) ||
           (!sa.actes.count(clef) && ta.actes.size() == 1 && ta.actes.begin()->first.left(6) == clef.left(6) &&
            ta.actes.begin()->first.mid(7, 4) == clef.mid(7, 4));
  };
  for (const QString& nom : {locale, travail}) {
    const Base &a = de(avant, nom), &n = de(apres, nom);
    // The row before: the same table's, else the other one's (an act loaded, or stored); an act that came under
    // another key (retyped) the one the working tables held.
    const Base& autre = nom == locale ? ta : sa;
    for (const auto& [clef, x] : n.actes) {
      const auto meme = a.actes.find(clef);
      // A row left identical has nothing to check, and a changed row that is not the window's is
      // outside these rules.
      if ((meme != a.actes.end() && meme->second == x) || !sienne(clef)) continue;
      // The sources are tried from the nearest to the furthest: the same key in this table, the
      // same key in the other base, then the single act the working tables held. That order keeps
      // a retyped act's fallback from replacing a row that has the right key.
      const Ligne* avant_geste = meme != a.actes.end() ? &meme->second : nullptr;
      if (!avant_geste)
        if (const auto o = autre.actes.find(clef); o != autre.actes.end()) avant_geste = &o->second;
      if (!avant_geste && ta.actes.size() == 1) avant_geste = &ta.actes.begin()->second;
      // With no earlier row, the values are compared with those of an empty row, so a new act may
      // hold only what the rules below allow without a past.
      const Ligne vide_ligne;
      const Ligne& s = avant_geste ? *avant_geste : vide_ligne;
      const auto v = [](const Ligne& l, const char* c) { return valeur(l, QString::fromLatin1(c)); };
      // An empty or unreadable value reads as 0, and so counts as an event on the act's day for
      // the "O" mark.
      const qint64 jev = v(x, "jev").trimmed().toLongLong();
      // Each entry holds a column and whether its new value is allowed. A column left unchanged
      // passes whatever it holds, even a value that the rule would not let the gesture write.
      const struct {
        const char* colonne;
        bool permis;
      } regles[] = {
          {"releveurs", v(x, "releveurs") == v(s, "releveurs")},
          {"actif", v(x, "actif") == v(s, "actif") || v(x, "actif") == QLatin1String("P")},
          {"valeuradh", v(x, "valeuradh") == v(s, "valeuradh") || v(x, "valeuradh").isEmpty()},
          {"libacte", v(x, "libacte") == v(s, "libacte") || v(x, "libacte").isEmpty()},
          {"cejour", v(x, "cejour") == v(s, "cejour") || v(x, "cejour") == QLatin1String("N") ||
                         (v(x, "cejour") == QLatin1String("O") && (jev == 0 || jev == 999999))},
          {"datecomp", v(x, "datecomp") == v(s, "datecomp") || v(x, "datecomp") == date_en_mots(v(x, "dateacte"))},
      };
      // Both values are cut to 30 characters in the message only; the tests above used them whole.
      for (const auto& [colonne, permis] : regles)
        if (!permis)
          r << nom + QStringLiteral(": act ") + clef + QLatin1Char(' ') + QString::fromLatin1(colonne) +
                   QStringLiteral(" '") + v(x, colonne).left(30) + QStringLiteral("', before '") +
                   v(s, colonne).left(30) + QLatin1Char('\'');
    }
  }
  return r;
}

}  // namespace sans_perte

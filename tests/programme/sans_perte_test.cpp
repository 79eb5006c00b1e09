// Nothing lost without a question, on every button. Every button of every registered window is clicked on
// bases that each hold acts found nowhere else (the local base, some of its acts changed since the general
// base's version; the general base; the mutual-help bases; the file for the mother base; a backup; the
// mother base's files waiting in import), once answering "Non" to every box, once "Oui". A click fails
// when the content of an act disappears from every base without a Oui/Non question whose default is "Non"
// (a content that the button replaced by another version of the same key is not lost), and when a "Non"
// to such a question leaves any file of the program folder changed. A new button or window is walked
// without a new test.
#include <sqlite3.h>

#include <QDirIterator>
#include <functional>
#include <set>

#include "demarrage/banc.h"
#include "programme/enregistrement.h"
#include "programme/ouvertures.h"

namespace {

// ---------------------------------------------------------------------------------------------------------------
// What the bases hold.

// The content of each act by base file (relative to the program folder) and key: the act's row and its
// persons' rows, without the columns that its key decides (key, commune, number, the persons'
// references) nor those derived from the others (the mark, the weight, the composed text), so that an
// act moved under another key keeps its content.
using Contenus = std::map<QString, std::map<QString, QString>>;

// Each row of `sql` as "column=value" texts, its first column (the act's key) apart.
void lit(sqlite3* db, const char* sql, const std::set<std::string>& exclues,
         const std::function<void(const QString& clef, const QString& ligne)>& f) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return;
  while (sqlite3_step(s) == SQLITE_ROW) {
    QString ligne;
    for (int i = 1; i < sqlite3_column_count(s); ++i) {
      const std::string nom = QString::fromUtf8(sqlite3_column_name(s, i)).toLower().toStdString();
      if (exclues.count(nom)) continue;
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
      ligne += QString::fromStdString(nom) + QLatin1Char('=') + (t ? QString::fromUtf8(t) : QStringLiteral("<nul>")) +
               QLatin1Char('|');
    }
    f(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))), ligne);
  }
  sqlite3_finalize(s);
}

Contenus contenus(const QString& dossier) {
  Contenus r;
  QDirIterator it(dossier, {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString chemin = it.next();
    const QString relatif = chemin.mid(dossier.size());
    if (relatif.startsWith(QStringLiteral("basevide/"))) continue;  // the template, never written
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(chemin).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      std::map<QString, QString>& actes = r[relatif];
      std::map<QString, QString> personnes;
      lit(db, "SELECT clef, * FROM actes", {"clef", "comacte", "numero", "actif", "valeuradh", "libacte"},
          [&](const QString& clef, const QString& l) { actes[clef] = l; });
      lit(db, "SELECT codacte, * FROM individus ORDER BY codacte, typindiv", {"ref", "codacte"},
          [&](const QString& clef, const QString& l) { personnes[clef] += QStringLiteral("\n  ") + l; });
      for (auto& [clef, contenu] : actes) contenu += personnes[clef];
    }
    sqlite3_close_v2(db);
  }
  return r;
}

// The acts whose content no base holds after the click, as "base: key", unless a base holds, after it,
// another content under the same key that the button brought: a base that held the lost content, or a
// content that no base held before.
QStringList perdus(const Contenus& avant, const Contenus& apres) {
  std::set<QString> tous_avant, tous_apres;
  for (const auto& [base, actes] : avant)
    for (const auto& [clef, c] : actes) tous_avant.insert(c);
  for (const auto& [base, actes] : apres)
    for (const auto& [clef, c] : actes) tous_apres.insert(c);
  QStringList r;
  for (const auto& [base, actes] : avant)
    for (const auto& [clef, c] : actes) {
      if (tous_apres.count(c)) continue;
      bool remplace = false;
      for (const auto& [autre, actes_apres] : apres) {
        const auto a = actes_apres.find(clef);
        if (a == actes_apres.end()) continue;
        const auto b = avant.find(autre);
        const bool tenait = b != avant.end() && b->second.count(clef) && b->second.at(clef) == c;
        remplace = remplace || tenait || !tous_avant.count(a->second);
      }
      if (!remplace) r << base + QStringLiteral(": ") + clef;
    }
  return r;
}

// ---------------------------------------------------------------------------------------------------------------
// The fixture: acts in every base, some found nowhere else.

void acte(Database& b, const QString& clef, const QString& date, const QString& lieu,
          std::initializer_list<std::tuple<int, const char*, const char*>> personnes, const char* notes = "") {
  ActeEssai a(clef, {{"dateacte", Value(date)},
                     {"lieueven", Value(lieu)},
                     {"notes", Value(QString::fromUtf8(notes))},
                     {"actif", Value("O")}});
  for (const auto& [role, prenom, nom] : personnes)
    a.personne(role, {{"nom", Value(QString::fromUtf8(nom))},
                      {"prenom", Value(QString::fromUtf8(prenom))},
                      {"sexe", Value(role == domaine::mere_enfant || role == domaine::epouse ? "F" : "M")}});
  a.ecris(b);
}

const QString kFichiers[] = {
    QStringLiteral("bdd/releves.mdb"),   QStringLiteral("bdd-gen/Hvienne.mdb"), QStringLiteral("bdd/87000.mdb"),
    QStringLiteral("bdd/19000.mdb"),     QStringLiteral("bdd/23000.mdb"),       QStringLiteral("export/releves87.mdb"),
    QStringLiteral("sauve/LO87086.mdb"), QStringLiteral("import/actes.csv"),    QStringLiteral("import/individus.csv")};

// Built once, copied into each session's program folder.
const DossierTemporaire& fixture() {
  static const DossierTemporaire d = [] {
    DossierTemporaire f;
    auto base = [&f](const QString& relatif) {
      QDir().mkpath(QFileInfo(f(relatif)).absolutePath());
      QFile::copy(modele_vide(), f(relatif));
      QFile(f(relatif)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
      auto b = Database::open(f(relatif));
      // Every base but the local one without the reference rows: the files read before and after each
      // click stay small.
      if (relatif != QLatin1String("bdd/releves.mdb")) {
        for (const QString& t : b->tables())
          if (t.compare(QLatin1String("actes"), Qt::CaseInsensitive) != 0 &&
              t.compare(QLatin1String("individus"), Qt::CaseInsensitive) != 0)
            b->deleteRows(t);
        sqlite3_exec(b->handle(), "VACUUM", nullptr, nullptr, nullptr);
      }
      return b;
    };
    // The local base: banns noted since their extraction, a baptism as in the general base, one whose
    // child's surname was corrected since.
    auto l = base(QStringLiteral("bdd/releves.mdb"));
    acte(*l, QStringLiteral("87085 A17800001"), QStringLiteral("05/01/1780"), QStringLiteral("87085"),
         {{domaine::epoux, "Jean", "FAURE"}, {domaine::epouse, "Marie", "LAGE"}}, "publiés trois fois");
    acte(*l, QStringLiteral("87085 B17800001"), QStringLiteral("12/05/1780"), QStringLiteral("87085"),
         {{domaine::pere_enfant, "Pierre", "MARTIN"},
          {domaine::mere_enfant, "Anne", "ROUX"},
          {domaine::enfant, "Jean", "MARTIN"}});
    acte(*l, QStringLiteral("87085 B17800002"), QStringLiteral("20/06/1780"), QStringLiteral("87085"),
         {{domaine::pere_enfant, "Léonard", "MAZEAUD"}, {domaine::enfant, "Louis", "MAZEAUD"}});
    l->close();
    // The general base: the banns and the two baptisms as they were extracted, a death of the commune that the
    // local base lacks, and another commune.
    auto g = base(QStringLiteral("bdd-gen/Hvienne.mdb"));
    acte(*g, QStringLiteral("87085 A17800001"), QStringLiteral("05/01/1780"), QStringLiteral("87085"),
         {{domaine::epoux, "Jean", "FAURE"}, {domaine::epouse, "Marie", "LAGE"}});
    acte(*g, QStringLiteral("87085 B17800001"), QStringLiteral("12/05/1780"), QStringLiteral("87085"),
         {{domaine::pere_enfant, "Pierre", "MARTIN"},
          {domaine::mere_enfant, "Anne", "ROUX"},
          {domaine::enfant, "Jean", "MARTIN"}});
    acte(*g, QStringLiteral("87085 B17800002"), QStringLiteral("20/06/1780"), QStringLiteral("87085"),
         {{domaine::pere_enfant, "Léonard", "MAZEAUD"}, {domaine::enfant, "Louis", "MAZAUD"}});
    acte(*g, QStringLiteral("87085 D18000001"), QStringLiteral("07/01/1800"), QStringLiteral("87085"),
         {{domaine::decede, "Paul", "VERGNE"}});
    acte(*g, QStringLiteral("87086 B17800001"), QStringLiteral("02/02/1780"), QStringLiteral("87086"),
         {{domaine::enfant, "Jacques", "BONNET"}});
    g->close();
    // The mutual-help bases: a marriage held in the commune, deposited from another one.
    auto e = base(QStringLiteral("bdd/87000.mdb"));
    acte(*e, QStringLiteral("87000 M17900001"), QStringLiteral("15/02/1790"), QStringLiteral("87085"),
         {{domaine::epoux, "Jean", "FAURE"}, {domaine::epouse, "Marie", "LAGE"}});
    e->close();
    auto c = base(QStringLiteral("bdd/19000.mdb"));
    acte(*c, QStringLiteral("19000 B17800001"), QStringLiteral("01/04/1780"), QStringLiteral("19031"),
         {{domaine::enfant, "Antoine", "SOULIER"}});
    c->close();
    base(QStringLiteral("bdd/23000.mdb"))->close();
    // The file for the mother base, of a commune exported before, and a backup of another commune.
    auto x = base(QStringLiteral("export/releves87.mdb"));
    acte(*x, QStringLiteral("87087 B17800001"), QStringLiteral("09/09/1780"), QStringLiteral("87087"),
         {{domaine::enfant, "Pierre", "CHAUD"}});
    x->close();
    auto s = base(QStringLiteral("sauve/LO87086.mdb"));
    acte(*s, QStringLiteral("87086 B17800001"), QStringLiteral("02/02/1780"), QStringLiteral("87086"),
         {{domaine::enfant, "Jacques", "BONNET"}});
    s->close();
    // What the mother base sends back: its version of the first baptism only.
    QDir().mkpath(f(QStringLiteral("import")));
    QFile a(f(QStringLiteral("import/actes.csv")));
    a.open(QIODevice::WriteOnly);
    a.write("87085;B;1780;1;12/05/1780;;0;N;;;;87085;;vu;;;;O\r\n");
    a.close();
    QFile i(f(QStringLiteral("import/individus.csv")));
    i.open(QIODevice::WriteOnly);
    i.write(
        "87085 B178000013;87085 B17800001;3;;MARTIN;Jean;;;;M;;;;;;;;;;;;;;;;;;\"\"\r\n"
        "87085 B178000011;87085 B17800001;1;;MARTIN;Pierre;;;;M;;;;;;;;;;;;;;;;;;\"\"\r\n");
    i.close();
    return f;
  }();
  return d;
}

// ---------------------------------------------------------------------------------------------------------------
// The user: "Non" (or Cancel) to every box, or "Oui" (or OK) to every box.

class Repondeur : public DialogService {
 public:
  struct Vue {
    QString texte;
    int boutons, defaut, reponse;
  };
  bool oui = false;
  std::vector<Vue> vues;

  int message(const MessageBox& b) override {
    int r = vbOK;
    switch (b.buttons & 7) {
      case vbYesNo:
      case vbYesNoCancel:
        r = oui ? vbYes : vbNo;
        break;
      case vbOKCancel:
        r = oui ? vbOK : vbCancel;
        break;
      default:
        break;
    }
    vues.push_back({b.text, b.buttons & 7, b.defaultButton, r});
    return r;
  }
  std::optional<QString> input(const InputBox& b) override {
    return oui ? std::optional<QString>(b.defaut) : std::nullopt;
  }
  std::optional<QString> saveFile(const QString&, const QString&) override { return std::nullopt; }
};

// A Oui/Non question whose default is "Non".
bool question(const Repondeur::Vue& v) { return (v.boutons == vbYesNo || v.boutons == vbYesNoCancel) && v.defaut == 2; }

// ---------------------------------------------------------------------------------------------------------------
// The walk.

// A window as the program opens it, named with its input.
struct Parcours {
  Ouverture ouverture;
  QString nom;
};

// A control of the window and the event a user raises on it.
struct Cible {
  QString controle;
  int index;
  Event evenement;
  QString nom;  // its handler, "Btnvider_Click", "Tem_Click(5)"
};

// A fresh program folder with the fixture, the program started and the window open.
struct Session {
  Session(const Ouverture& o, Repondeur& r) : type(o.type) {
    for (const QString& f : kFichiers) {
      QDir().mkpath(QFileInfo(b.dossier(f)).absolutePath());
      QFile::remove(b.dossier(f));
      QFile::copy(fixture()(f), b.dossier(f));
    }
    b.app.setDialogs(&r);
    programme::enregistre_fenetres(b.app, b.m);
    b.app.action([this] { b.app.form<Fprinc>().Show(); });
    if (o.type != typeid(Fprinc)) b.app.action([this, &o] { o.ouvre(b.app); });
  }
  Form* fenetre() const { return b.app.ended() ? nullptr : b.app.loadedByType(type); }
  Control* controle(const Cible& c) const {
    Form* f = fenetre();
    return f ? f->find(c.controle, c.index) : nullptr;
  }
  // What a click may change in the window for the next ones: controls shown, lists filled.
  QString aspect() const {
    QString s;
    if (Form* f = fenetre())
      for (const Control* c : f->controls()) {
        s += c->usable() ? QLatin1Char('1') : QLatin1Char('0');
        if (auto* l = dynamic_cast<const ListControl*>(c)) s += QString::number(l->listCount());
      }
    return s;
  }
  std::vector<Form*> chargees() const { return b.app.forms(); }

  std::type_index type;
  Banc b;
};

void declenche(Session& s, const Cible& c) {
  Control* x = s.controle(c);
  if (!x) return;
  if (c.evenement == Event::DblClick)
    x->userDblClick();
  else
    x->userClick();
}

// The window's lists made to show their first line: those without a current line (when `jusqua` is
// null), or each one after the other until `jusqua` can be used.
bool choisit_listes(Session& s, const Cible* jusqua) {
  Form* f = s.fenetre();
  if (!f) return false;
  auto utilisable = [&] {
    Control* x = jusqua ? s.controle(*jusqua) : nullptr;
    return x && x->usable();
  };
  for (Control* c : f->controls()) {
    if (!s.fenetre()) return false;
    if (auto* l = dynamic_cast<ListControl*>(c); l && l->listCount() > 0 && (jusqua || l->listIndex() < 0))
      l->userChoose(0);
    else if (auto* fl = dynamic_cast<FileListBox*>(c); fl && !fl->files().isEmpty() && (jusqua || fl->listIndex() < 0))
      fl->userChoose(0);
    else
      continue;
    if (utilisable()) return true;
  }
  return utilisable();
}

// Brings the window to a state where `c` can be used: every list on its first line, then, when `c` is
// still hidden or disabled, each list alone, then each click seen to show controls or fill lists.
bool prepare(Session& s, const Cible& c, const std::vector<Cible>& preparations) {
  auto essaie = [&] {
    choisit_listes(s, nullptr);
    Control* x = s.controle(c);
    return (x && x->usable()) || choisit_listes(s, &c);
  };
  if (essaie()) return true;
  for (const Cible& p : preparations) {
    if (p.nom == c.nom) continue;
    declenche(s, p);
    if (!s.fenetre()) return false;
    if (essaie()) return true;
  }
  return false;
}

std::vector<Cible> cibles(const Form& f) {
  std::vector<Cible> r;
  for (const BoundHandler& h : f.bindings()) {
    if (h.event != Event::Click && h.event != Event::DblClick) continue;
    for (const Control* c : h.targets)
      r.push_back({c->name(), c->index(), h.event, c->handlerName(h.event == Event::Click ? "Click" : "DblClick")});
  }
  return r;
}

// The files of the program folder that a click changed (or removed).
QStringList changes(const QString& dossier, const std::map<QString, QByteArray>& avant,
                    const std::map<QString, QByteArray>& apres) {
  QStringList r;
  for (const auto& [f, o] : apres)
    if (!avant.count(f) || avant.at(f) != o) r << f.mid(dossier.size());
  for (const auto& [f, o] : avant)
    if (!apres.count(f)) r << f.mid(dossier.size());
  return r;
}

struct Bilan {
  QStringList fautes;
  int clics = 0;
};

// Every button of the window, "Non" then "Oui", each from the state the window had before the "Non".
Bilan parcourt(const Parcours& p) {
  const Ouverture& o = p.ouverture;
  Bilan bilan;
  Repondeur r;
  auto session = std::make_unique<Session>(o, r);
  if (!session->fenetre()) return {{p.nom + QStringLiteral(" not opened")}, 0};
  const std::vector<Cible> toutes = cibles(*session->fenetre());
  std::vector<Cible> preparations;
  std::set<QString> faites;
  std::map<QString, size_t> hors_datteinte;  // with that many preparations known
  std::map<QString, QByteArray> octets;
  Contenus contenus_avant;
  bool neuve = false;  // a fresh session for the next click
  for (int passe = 0; passe < 2; ++passe)
    for (const Cible& c : toutes) {
      if (faites.count(c.nom) || (hors_datteinte.count(c.nom) && hors_datteinte.at(c.nom) == preparations.size()))
        continue;
      for (const bool oui : {false, true}) {
        if (neuve || !session->fenetre()) {
          session.reset();
          session = std::make_unique<Session>(o, r);
          neuve = false;
        }
        r.oui = false;
        if (!prepare(*session, c, preparations)) {
          hors_datteinte[c.nom] = preparations.size();
          break;
        }
        const QString dossier = session->b.dossier.chemin();
        const std::map<QString, QByteArray> avant = instantane(dossier);
        if (avant != octets) {
          octets = avant;
          contenus_avant = contenus(dossier);
        }
        const QString aspect = session->aspect();
        const std::vector<Form*> chargees = session->chargees();
        r.oui = oui;
        r.vues.clear();
        declenche(*session, c);
        ++bilan.clics;
        const QString qui =
            p.nom + QLatin1Char('.') + c.nom + (oui ? QStringLiteral(" (Oui)") : QStringLiteral(" (Non)"));
        bool demande = false;
        QString refusee;
        for (const Repondeur::Vue& v : r.vues) {
          if (!question(v)) continue;
          if (v.reponse == vbYes) demande = true;
          if (v.reponse == vbNo) refusee = v.texte;
        }
        const std::map<QString, QByteArray> apres = instantane(dossier);
        if (apres != avant) {
          neuve = true;
          if (!refusee.isEmpty())
            bilan.fautes << qui + QStringLiteral(": \"Non\" to \"") + refusee + QStringLiteral("\" changed ") +
                                changes(dossier, avant, apres).join(QStringLiteral(", "));
          const Contenus nouveaux = contenus(dossier);
          const QStringList p = perdus(contenus_avant, nouveaux);
          if (!p.isEmpty() && !demande)
            bilan.fautes << qui + QStringLiteral(": lost without a question: ") + p.join(QStringLiteral(", "));
          octets = apres;
          contenus_avant = nouveaux;
        }
        if (!oui) {
          faites.insert(c.nom);
          // A click that only shows controls or fills lists prepares others; the "Oui" starts again from
          // the state the "Non" had.
          if (session->aspect() != aspect) {
            neuve = true;
            if (apres == avant && session->fenetre() && session->chargees() == chargees &&
                std::none_of(preparations.begin(), preparations.end(), [&](const Cible& p) { return p.nom == c.nom; }))
              preparations.push_back(c);
          }
        }
        // The windows it opened close as code closes them (keeping nothing); the window walked stays.
        if (!neuve && session->fenetre() && session->chargees() != chargees) {
          for (Form* f : session->chargees())
            if (std::find(chargees.begin(), chargees.end(), f) == chargees.end())
              session->b.app.action([f] { f->Unload(); });
          session->b.app.collect();
          neuve = session->chargees() != chargees || instantane(dossier) != apres;
        }
      }
    }
  return bilan;
}

TEST(SansPerte, ChaqueBoutonDeChaqueFenetre) {
  // The sessions commit at almost every click: in memory, where the machine has it, they do not wait on
  // the disk.
  const QByteArray tmpdir = qgetenv("TMPDIR");
  if (QFileInfo(QStringLiteral("/dev/shm")).isWritable()) qputenv("TMPDIR", "/dev/shm");
  std::vector<Parcours> parcours;
  {
    Banc b;
    programme::enregistre_fenetres(b.app, b.m);
    for (const Ouverture& o : ouvertures(b.app)) {
      const QString nom = b.app.makeForm(o.type)->name();
      parcours.push_back({o, o.mode.isEmpty() ? nom : nom + QLatin1Char('_') + o.mode});
    }
  }
  QStringList fautes;
  int clics = 0;
  for (const Parcours& p : parcours) {
    const Bilan b = parcourt(p);
    EXPECT_GT(b.clics, 0) << p.nom.toStdString();
    fautes << b.fautes;
    clics += b.clics;
  }
  if (tmpdir.isNull())
    qunsetenv("TMPDIR");
  else
    qputenv("TMPDIR", tmpdir);
  EXPECT_GT(clics, 300);
  EXPECT_TRUE(fautes.isEmpty()) << fautes.join(QLatin1Char('\n')).toStdString();
}

}  // namespace

// Another program commits acts into the bases while each gesture that writes a base runs: the writer of the
// tests (tests/ecrivain_concurrent.cpp), a process of its own, since the engine's locks are a process's and a
// second connection of this one would not show what another program meets. It starts at delays drawn from a
// seed, or holds a write transaction open across the gesture's start. Whatever the interleaving:
// - every act it committed is afterwards in a base of the program folder, in one only when the gesture moves
//   acts rather than copies them (a backup in sauve/ is a copy beside it), with its person; or it was named by
//   a question answered "Oui";
// - every base passes the engine's integrity check;
// - the writer never met an I/O error or a damaged base, and the program never said it met one;
// - a gesture that the held transaction made refuse changed nothing.
// Only the chance of catching a fault depends on timing. A failure names the gesture, the seed (LORVANE_GRAINE
// runs the same delays again), the delays and the acts. Each gesture first runs once without the writer: it
// must do its work, and its length spreads the delays over it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDate>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <random>
#include <set>

#include "administration/fentraide.h"
#include "administration/fmanip.h"
#include "corrections/fcorrect.h"
#include "demarrage/banc.h"
#include "demarrage/frestaur.h"
#include "plateforme/ihm/dialogues.h"
#include "programme/ecrivain.h"
#include "programme/enregistrement.h"

namespace {

const QString kLocale = QStringLiteral("bdd/releves.mdb");
const QString kGenerale = QStringLiteral("bdd-gen/Hvienne.mdb");
const QString kEntraide = QStringLiteral("bdd/87000.mdb");
const QString kSauvegarde = QStringLiteral("sauve/LO87086.mdb");
// The writer's notes begin so; its keys (numbers from 5000) are borne by no act of the fixture.
const QString kMarque = QStringLiteral("ecrivain");

// ---------------------------------------------------------------------------------------------------------------
// The engine read directly, as another program reads a file.

class Fichier {
 public:
  explicit Fichier(const QString& chemin) {
    if (sqlite3_open_v2(QFile::encodeName(chemin).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
      erreur_ = QString::fromUtf8(sqlite3_errmsg(db_));
    else
      sqlite3_busy_timeout(db_, 10000);
  }
  ~Fichier() { sqlite3_close_v2(db_); }
  Fichier(const Fichier&) = delete;
  Fichier& operator=(const Fichier&) = delete;

  // Each row's columns joined by "|"; an error read as one row "<erreur: ...>".
  QStringList lignes(const QString& sql, const QStringList& params = {}) {
    QStringList r;
    if (!erreur_.isEmpty()) return {QStringLiteral("<erreur: ") + erreur_ + QLatin1Char('>')};
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &s, nullptr);
    for (int i = 0; rc == SQLITE_OK && i < params.size(); ++i)
      sqlite3_bind_text(s, i + 1, params[i].toUtf8().constData(), -1, SQLITE_TRANSIENT);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
      if ((rc = sqlite3_step(s)) != SQLITE_ROW) break;
      QStringList l;
      for (int c = 0; c < sqlite3_column_count(s); ++c) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
        l << (t ? QString::fromUtf8(t) : QStringLiteral("<nul>"));
      }
      r << l.join(QLatin1Char('|'));
    }
    if (rc != SQLITE_DONE) r << QStringLiteral("<erreur: ") + QString::fromUtf8(sqlite3_errmsg(db_)) + QLatin1Char('>');
    sqlite3_finalize(s);
    return r;
  }
  qint64 nombre(const QString& sql, const QStringList& params = {}) {
    return lignes(sql, params).value(0).toLongLong();
  }
  // Statements run as the sqlite3 shell runs them.
  void execute(const QString& sql) {
    char* e = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &e), SQLITE_OK) << (e ? e : "");
    sqlite3_free(e);
  }

 private:
  sqlite3* db_ = nullptr;
  QString erreur_;
};

// The base files of the program folder, relative to it: none of the working folders a gesture keeps for itself
// (a hidden folder) nor the template.
QStringList bases(const QString& dossier) {
  QStringList r;
  QDirIterator it(dossier, {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString relatif = it.next().mid(dossier.size());
    if (relatif.startsWith(QLatin1String("basevide/")) || relatif.startsWith(QLatin1Char('.')) ||
        relatif.contains(QLatin1String("/.")))
      continue;
    r << relatif;
  }
  r.sort();
  return r;
}

// What another program finds in the folder once every program is gone.
struct Trouve {
  QString fichier;
  QString clef;
  qint64 personnes = 0;
};
struct Releve {
  std::map<QString, QString> integrite;              // by file: "ok" or what the engine found
  QStringList comptes_faux;                          // files whose counts of surnames miss their persons
  std::map<QString, std::vector<Trouve>> par_notes;  // the writer's acts by their notes
};

Releve releve(const QString& dossier) {
  Releve r;
  for (const QString& f : bases(dossier)) {
    Fichier b(dossier + f);
    r.integrite[f] = b.lignes(QStringLiteral("PRAGMA integrity_check")).join(QLatin1Char('\n'));
    // The counts of surnames that a base keeps by its own triggers, whoever writes it.
    const QString groupes = QStringLiteral(
        "SELECT nom COLLATE BINARY, count(*) FROM individus WHERE nom IS NOT NULL GROUP BY nom COLLATE BINARY");
    if (b.nombre(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'comptes_noms'")) == 1 &&
        b.nombre(QStringLiteral("SELECT (SELECT count(*) FROM (SELECT valeur, nombre FROM comptes_noms EXCEPT ") +
                 groupes + QStringLiteral(")) + (SELECT count(*) FROM (") + groupes +
                 QStringLiteral(" EXCEPT SELECT valeur, nombre FROM comptes_noms))")) != 0)
      r.comptes_faux << f;
    for (const QString& l :
         b.lignes(QStringLiteral("SELECT notes, clef, (SELECT count(*) FROM individus WHERE codacte = actes.clef) "
                                 "FROM actes WHERE notes GLOB ?"),
                  {kMarque + QLatin1Char('*')})) {
      const QStringList c = l.split(QLatin1Char('|'));
      if (c.size() == 3) r.par_notes[c[0]].push_back({f, c[1], c[2].toLongLong()});
    }
  }
  return r;
}

// Every act and person of every base but the writer's, as a digest by file: what a refused gesture must leave
// (a backup it wrote before the refusal is only a copy).
std::map<QString, QByteArray> contenus(const QString& dossier) {
  std::map<QString, QByteArray> r;
  for (const QString& f : bases(dossier)) {
    if (f.startsWith(QLatin1String("sauve/"))) continue;
    Fichier b(dossier + f);
    const QString autres = QStringLiteral("(notes IS NULL OR notes NOT GLOB '") + kMarque + QStringLiteral("*')");
    const QStringList l =
        b.lignes(QStringLiteral("SELECT * FROM actes WHERE ") + autres + QStringLiteral(" ORDER BY clef")) +
        b.lignes(QStringLiteral("SELECT * FROM individus WHERE codacte NOT IN (SELECT clef FROM actes WHERE NOT ") +
                 autres + QStringLiteral(") ORDER BY ref"));
    r[f] = QCryptographicHash::hash(l.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha1);
  }
  return r;
}

// A base the writer commits to, and the acts it writes there: options of the writer.
struct Cible {
  QString fichier;
  QStringList options;
};
Cible locale(const QStringList& options = {}) { return {kLocale, options}; }
Cible generale() { return {kGenerale, {}}; }
Cible entraide() {
  return {kEntraide,
          {QStringLiteral("--commune"), QStringLiteral("87000"), QStringLiteral("--lieu"), QStringLiteral("87085")}};
}

// ---------------------------------------------------------------------------------------------------------------
// The program folder every run starts from: commune 87085 in the local base (baptisms, marriages and burials
// of 1780 to 1790, and some after the calendar's change), a part of it and commune 87001 in the Haute-Vienne
// general base, acts held for 87085 in the mutual-help base, another commune's backup, and the mother base's
// files of 87085 waiting in import/. Large enough that a gesture lasts a little.
constexpr int kActes = 1500;
constexpr int kActesGenerale = 300;

const char* const kNoms[] = {"MARTIN", "Dupont", "LEROUX", "faure", "BERNARD", "Lagarde", "VERGNE", "mazeaud...(dit)"};
const char* const kPrenoms[] = {"Jean", "Marie", " Pierre", "Anne Marie", "Léonard", "Jeanne"};

void acte(Database& b, const QString& clef, const QString& date, const QString& lieu, const Colonnes& autres,
          std::initializer_list<int> roles, int i) {
  ActeEssai a(clef, fusion({{"dateacte", Value(date)}, {"lieueven", Value(lieu)}, {"jev", Value(0)}}, autres));
  for (const int role : roles)
    a.personne(role, fusion(ActeEssai::codes_nuls(),
                            {{"nom", Value(QString::fromUtf8(kNoms[(i + role) % 8]))},
                             {"prenom", Value(QString::fromUtf8(kPrenoms[(i + role) % 6]))},
                             {"sexe", Value(role == domaine::mere_enfant || role == domaine::epouse ? "F" : "M")},
                             {"age", Value(i % 7 == 0 ? QStringLiteral("3 j") : QString())}}));
  a.ecris(b);
}

// The `i`th act of a commune: a baptism, a marriage or a burial, one in twelve after 1792.
void acte_de_commune(Database& b, const QString& commune, int i, const QString& lieu = {}) {
  static const char kTypes[] = {'B', 'M', 'S'};
  const char type = kTypes[i % 3];
  const int annee = i % 12 == 11 ? 1795 : 1780 + (i / 3) % 11;
  const QString clef = QStringLiteral("%1 %2%3%4")
                           .arg(commune)
                           .arg(QLatin1Char(type))
                           .arg(annee)
                           .arg(i / 3 + 1, 4, 10, QLatin1Char('0'));
  const QString date = QStringLiteral("%1/%2/%3")
                           .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                           .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                           .arg(annee);
  const Colonnes autres = {{"notes", Value(QStringLiteral("relevé sur l'original"))},
                           {"actif", Value(i % 97 == 5 ? QStringLiteral("P") : QStringLiteral("O"))}};
  if (type == 'B')
    acte(b, clef, date, lieu.isEmpty() ? commune : lieu, autres,
         {domaine::pere_enfant, domaine::mere_enfant, domaine::enfant}, i);
  else if (type == 'M')
    acte(b, clef, date, lieu.isEmpty() ? commune : lieu, autres, {domaine::epoux, domaine::epouse}, i);
  else
    acte(b, clef, date, lieu.isEmpty() ? commune : lieu, autres, {domaine::decede}, i);
}

std::shared_ptr<Database> base(const DossierTemporaire& d, const QString& relatif) {
  QDir().mkpath(QFileInfo(d(relatif)).absolutePath());
  QFile::remove(d(relatif));
  QFile::copy(modele_vide(), d(relatif));
  QFile(d(relatif)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return Database::open(d(relatif));
}

void ecrit(const QString& chemin, const QByteArray& texte) {
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << chemin.toStdString();
  f.write(texte);
}

const DossierTemporaire& fixture() {
  static const DossierTemporaire d = [] {
    DossierTemporaire f;
    QDir().mkpath(f(QStringLiteral("basevide")));
    QFile::copy(modele_vide(), f(QStringLiteral("basevide/releves.mdb")));
    QString erreur;
    EXPECT_TRUE(demarrage::prepare_dossier_programme(f.programme(), &erreur)) << erreur.toStdString();
    auto l = base(f, kLocale);
    l->runAtomically([&] {
      for (int i = 0; i < kActes; ++i) acte_de_commune(*l, QStringLiteral("87085"), i);
      ligne(*l, QStringLiteral("releveurs"),
            {{"Ref", Value(QStringLiteral("87085 BN1780-1790"))}, {"commune", Value(QStringLiteral("87085"))}});
    });
    l->close();
    auto g = base(f, kGenerale);
    g->runAtomically([&] {
      for (int i = 0; i < kActesGenerale; ++i) acte_de_commune(*g, QStringLiteral("87085"), i);
      for (int i = 0; i < 30; ++i) acte_de_commune(*g, QStringLiteral("87001"), i);
    });
    g->close();
    auto e = base(f, kEntraide);
    for (int i = 0; i < 4; ++i) acte_de_commune(*e, QStringLiteral("87000"), i, QStringLiteral("87085"));
    for (int i = 4; i < 6; ++i) acte_de_commune(*e, QStringLiteral("87000"), i, QStringLiteral("87001"));
    e->close();
    auto s = base(f, kSauvegarde);
    s->runAtomically([&] {
      for (int i = 0; i < 60; ++i) acte_de_commune(*s, QStringLiteral("87086"), i);
    });
    s->close();
    // The mother base's version of 87085: its first acts, each with its child, in the files it sends back.
    QByteArray actes, individus;
    for (int i = 0; i < 100; ++i) {
      const int annee = 1780 + i % 11;
      const QByteArray n = QByteArray::number(i + 1);
      actes += "87085;B;" + QByteArray::number(annee) + ";" + n + ";12/05/" + QByteArray::number(annee) +
               ";;0;N;;;;87085;;vu;;;;O\r\n";
      individus += "87085 B" + QByteArray::number(annee) + QByteArray::number(i + 1).rightJustified(4, '0') +
                   "3;87085 B" + QByteArray::number(annee) + QByteArray::number(i + 1).rightJustified(4, '0') +
                   ";3;;MARTIN;Jean;;;;M;;;;0;0;;;0;;;0;;0;;0;;;\"\"\r\n";
    }
    QDir().mkpath(f(QStringLiteral("import")));
    ecrit(f(QStringLiteral("import/actes.csv")), actes);
    ecrit(f(QStringLiteral("import/individus.csv")), individus);
    return f;
  }();
  return d;
}

// ---------------------------------------------------------------------------------------------------------------
// The program, started on a copy of the fixture; the user answers "Oui" (or OK, or the proposal of an input
// box) to every box.

class Utilisateur : public DialogService {
 public:
  // A gesture that asks again each time another program wrote meanwhile would never end while it writes:
  // past this many questions the user says "Non".
  static constexpr int kQuestions = 10;
  QStringList vues;
  int questions = 0;
  // While a question is up, as while a user reads it: the other programs go on.
  std::function<void()> lecture;
  int message(const MessageBox& b) override {
    vues << b.text;
    const int boutons = b.buttons & 7;
    if (boutons != vbYesNo && boutons != vbYesNoCancel) return vbOK;
    if (lecture) lecture();
    return ++questions > kQuestions ? vbNo : vbYes;
  }
  std::optional<QString> input(const InputBox& b) override {
    vues << b.prompt;
    return b.defaut;
  }
  std::optional<QString> saveFile(const QString& titre, const QString&) override {
    vues << titre;
    return std::nullopt;
  }
};

struct Geste;

struct Session {
  explicit Session(const Geste& g);
  ~Session() { ferme(); }
  QString dossier() const { return b.dossier.chemin(); }
  Fmenu& menu() { return b.app.form<Fmenu>(); }
  template <class F>
  F& fenetre() {
    return b.app.form<F>();
  }
  // Every window and base of the program closed, as when it ends.
  void ferme() {
    for (Form* f : b.app.forms()) f->Unload();
    b.app.collect();
    b.m.ferme_base_releves();
    if (b.m.base_generale && b.m.base_generale->isOpen()) b.m.base_generale->close();
  }
  QStringList pardonnes() const {
    QStringList r;
    for (const auto& p : b.m.pertes_acceptees) r << p.clefs;
    return r;
  }

  Banc b{false};
  Utilisateur u;
};

struct Geste {
  const char* nom;
  std::function<void(Session&)> fait;   // the click
  std::vector<Cible> cibles;            // where the writers commit
  std::function<void(Session&)> ouvre;  // the windows opened before the writer starts
  // What a run without the writer must show: the gesture did its work. Empty when it did.
  std::function<QString(Session&)> acheve;
  bool copie = false;  // it copies acts between bases: one may stay in both
  std::function<void(const QString& dossier)> prepare;

  Geste& copiant() {
    copie = true;
    return *this;
  }
  Geste& sur(std::function<void(const QString& dossier)> f) {
    prepare = std::move(f);
    return *this;
  }
};

Geste geste(const char* nom, std::function<void(Session&)> fait, std::vector<Cible> cibles,
            std::function<void(Session&)> ouvre, std::function<QString(Session&)> acheve) {
  return Geste{nom, std::move(fait), std::move(cibles), std::move(ouvre), std::move(acheve), false, {}};
}

std::ostream& operator<<(std::ostream& os, const Geste& g) { return os << g.nom; }

Session::Session(const Geste& g) {
  const QString source = fixture().chemin();
  for (const auto& [p, octets] : instantane(source)) {
    const QString cible = dossier() + p.mid(source.size());
    if (octets == "<dossier>") {
      QDir().mkpath(cible);
      continue;
    }
    QDir().mkpath(QFileInfo(cible).absolutePath());
    ecrit(cible, octets);
  }
  if (g.prepare) g.prepare(dossier());
  b.app.setDialogs(&u);
  programme::enregistre_fenetres(b.app, b.m);
  b.app.action([this] { b.app.form<Fprinc>().Show(); });
  if (g.ouvre) g.ouvre(*this);
}

// ---------------------------------------------------------------------------------------------------------------
// One run: the writers started at their delays (or holding their first transaction), the gesture made, the
// writers stopped, the program closed; then what every file holds.

struct Passage {
  std::vector<int> delais;  // one per target, in ms; none: no writer
  int tient = -1;           // the first writer's first transaction held open this long across the start
};

struct Resultat {
  qint64 duree = 0;  // of the gesture, in ms
  QStringList boites, pardonnes, defauts;
  bool refusee = false;  // a box said another program held a base
};

Resultat lance(const Geste& g, const Passage& run) {
  Resultat r;
  QTemporaryDir journaux;
  std::vector<std::unique_ptr<Ecrivain>> ecrivains;
  {
    Session s(g);
    for (size_t i = 0; i < run.delais.size(); ++i) {
      QStringList options = g.cibles[i].options;
      options << QStringLiteral("--marque") << kMarque + QString::number(i) << QStringLiteral("--numero")
              << QString::number(5000 + 2000 * int(i)) << QStringLiteral("--max") << QStringLiteral("2000")
              << QStringLiteral("--delai") << QString::number(run.delais[i]) << QStringLiteral("--pas")
              << QStringLiteral("2");
      if (i == 0 && run.tient >= 0) options << QStringLiteral("--tient") << QString::number(run.tient);
      ecrivains.push_back(std::make_unique<Ecrivain>(s.dossier() + g.cibles[i].fichier,
                                                     journaux.filePath(QString::number(i)), options));
    }
    for (auto& e : ecrivains)
      if (!e->pret()) r.defauts << QStringLiteral("l'autre programme n'a pas ouvert sa base");
    const std::map<QString, QByteArray> avant = contenus(s.dossier());
    // A question is answered once another program committed meanwhile, or after half a second when none could.
    if (!ecrivains.empty())
      s.u.lecture = [&ecrivains] {
        for (auto& e : ecrivains) e->a_ecrit(0);
        bool ecrit = false;
        for (int i = 0; i < 100 && !ecrit; ++i)
          for (auto& e : ecrivains) ecrit = e->a_ecrit(5) || ecrit;
      };
    for (auto& e : ecrivains) e->go();
    if (run.tient >= 0 && !ecrivains.empty() && !ecrivains.front()->tient())
      r.defauts << QStringLiteral("l'autre programme n'a pas ouvert sa transaction");
    QElapsedTimer t;
    t.start();
    g.fait(s);
    // A wait that ends by its timer ends now.
    if (!s.b.app.ended()) s.b.app.advanceClock(70000);
    r.duree = t.elapsed();
    for (auto& e : ecrivains) e->arrete();
    if (ecrivains.empty() && g.acheve)
      if (const QString pas_fait = g.acheve(s); !pas_fait.isEmpty())
        r.defauts << QStringLiteral("sans l'autre programme, le geste n'a pas fait son travail : ") + pas_fait;
    r.boites = s.u.vues;
    if (s.u.questions > Utilisateur::kQuestions)
      r.defauts << QStringLiteral(
                       "%1 questions : le geste les pose encore et encore tant que l'autre programme "
                       "écrit ; la dernière : ")
                           .arg(s.u.questions) +
                       r.boites.back();
    // A loss question is asked before the holds, and once more under them when more would go: that count is
    // final, and "Oui" to it the last word.
    QStringList pertes;
    for (const QString& b : r.boites)
      if (b.contains(QStringLiteral("définitivement"))) pertes << b;
    if (pertes.size() > 2)
      r.defauts << QStringLiteral("%1 questions de perte, la question posée sous les verrous n'est pas la dernière : ")
                           .arg(pertes.size()) +
                       pertes.join(QStringLiteral(" / "));
    r.pardonnes = s.pardonnes();
    s.ferme();
    for (const QString& b : r.boites) {
      if (b.contains(QStringLiteral("occupée par un autre programme"))) r.refusee = true;
      if (b.contains(QStringLiteral("endommagée")) || b.contains(QStringLiteral("sur le disque a échoué")))
        r.defauts << QStringLiteral("le programme a dit : ") + b;
    }
    if (r.refusee && contenus(s.dossier()) != avant)
      r.defauts << QStringLiteral("refusé parce qu'un autre programme tenait la base, le geste a pourtant écrit");
    // A transaction held far less than the busy timeout is waited for: the gesture and the other program each
    // waiting for the other until both give up is a refusal.
    if (r.refusee && run.tient >= 0)
      r.defauts
          << QStringLiteral("refusé alors que l'autre programme ne tenait sa transaction que %1 ms : ").arg(run.tient) +
                 r.boites.join(QStringLiteral(" / "));

    const Releve apres = releve(s.dossier());
    for (const auto& [f, integrite] : apres.integrite)
      if (integrite != QLatin1String("ok")) r.defauts << f + QStringLiteral(" : ") + integrite;
    for (const QString& f : apres.comptes_faux)
      r.defauts << f + QStringLiteral(" : ses comptes des noms ne sont plus ceux de ses personnes");
    const std::set<QString> pardonnes(r.pardonnes.begin(), r.pardonnes.end());
    for (size_t i = 0; i < ecrivains.size(); ++i) {
      const Ecrivain::Journal j = ecrivains[i]->journal();
      const QString qui = QStringLiteral("l'autre programme (") + g.cibles[i].fichier + QStringLiteral(")");
      if (!j.complet) r.defauts << qui + QStringLiteral(" ne s'est pas terminé normalement");
      std::map<QString, int> erreurs;
      for (const QString& e : j.erreurs) ++erreurs[e];
      for (const auto& [e, n] : erreurs)
        r.defauts << qui + QStringLiteral(" a eu %1 fois l'erreur « ").arg(n) + e + QStringLiteral(" »");
      QStringList perdus, doubles, sans_personne;
      for (const auto& [clef, notes] : j.actes) {
        if (pardonnes.count(clef)) continue;
        const auto it = apres.par_notes.find(notes);
        QStringList vives, copies;
        if (it != apres.par_notes.end())
          for (const Trouve& t : it->second) {
            (t.fichier.startsWith(QLatin1String("sauve/")) ? copies : vives) << t.fichier + QLatin1Char(':') + t.clef;
            if (t.personnes == 0) sans_personne << clef + QStringLiteral(" (") + t.fichier + QLatin1Char(')');
          }
        if (vives.isEmpty() && copies.isEmpty())
          perdus << clef;
        else if (vives.size() > 1 && !g.copie)
          doubles << clef + QStringLiteral(" dans ") + vives.join(QStringLiteral(", "));
      }
      if (!perdus.isEmpty())
        r.defauts << QString::number(perdus.size()) + QStringLiteral(" acte(s) que ") + qui +
                         QStringLiteral(" a écrits ne sont dans aucun fichier et aucune question ne les a nommés : ") +
                         perdus.join(QStringLiteral(", "));
      if (!doubles.isEmpty())
        r.defauts << QStringLiteral("acte(s) de ") + qui + QStringLiteral(" dans plus d'une base : ") +
                         doubles.join(QStringLiteral("; "));
      if (!sans_personne.isEmpty())
        r.defauts << QStringLiteral("acte(s) de ") + qui + QStringLiteral(" sans leur personne : ") +
                         sans_personne.join(QStringLiteral(", "));
    }
  }
  return r;
}

// ---------------------------------------------------------------------------------------------------------------
// The gestures.

// A box the gesture must have shown.
std::function<QString(Session&)> boite(const QString& texte) {
  return [texte](Session& s) {
    for (const QString& v : s.u.vues)
      if (v.contains(texte)) return QString();
    return QStringLiteral("aucune boîte « ") + texte + QStringLiteral(" » parmi : ") +
           s.u.vues.join(QStringLiteral(" / "));
  };
}
// A count read from a base of the program folder (the program's work committed) that must be so.
std::function<QString(Session&)> compte(const QString& fichier, const QString& sql,
                                        const std::function<bool(qint64)>& attendu) {
  return [=](Session& s) {
    const qint64 n = Fichier(s.dossier() + fichier).nombre(sql);
    return attendu(n) ? QString()
                      : fichier + QStringLiteral(" : ") + sql + QStringLiteral(" = ") + QString::number(n) +
                            QStringLiteral(" ; boîtes : ") + s.u.vues.join(QStringLiteral(" / "));
  };
}
bool nul(qint64 n) { return n == 0; }

Fmanip& manip(Session& s) {
  s.menu().Btnlecture.userClick();
  return s.fenetre<Fmanip>();
}
Fcorrect& correct(Session& s) {
  s.menu().Btnmajbase.userClick();
  return s.fenetre<Fcorrect>();
}
Frestaur& restaur(Session& s, CommandButton Fmenu::*bouton, const QString& fichier = {}) {
  (s.menu().*bouton).userClick();
  Frestaur& f = s.fenetre<Frestaur>();
  if (!fichier.isEmpty()) f.ficsel.setText(fichier);
  return f;
}
Fentraide& entraide(Session& s) {
  s.menu().Btnentraide.userClick();
  Fentraide& f = s.fenetre<Fentraide>();
  f.btnchercher.userClick();
  return f;
}
void choisit(ListControl& l, const QString& debut) {
  for (int i = 0; i < l.listCount(); ++i)
    if (l.list(i).startsWith(debut) || l.list(i).endsWith(debut)) {
      l.userChoose(i);
      return;
    }
  ADD_FAILURE() << "aucune ligne « " << debut.toStdString() << " »";
}
// The local base left empty, no département chosen at the start.
void base_locale_vide(const QString& dossier) {
  QFile::remove(dossier + kLocale);
  QFile::copy(modele_vide(), dossier + kLocale);
  QFile(dossier + kLocale).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

const QString kCommune = QStringLiteral("SELECT count(*) FROM actes WHERE clef LIKE '87085 %'");

std::vector<Geste> gestes() {
  const auto manip_ouverte = [](Session& s) { manip(s); };
  const auto correct_ouverte = [](Session& s) { correct(s); };
  std::vector<Geste> g;
  g.push_back(geste(
      "export", [](Session& s) { s.fenetre<Fmanip>().Btnbasemere.userClick(); }, {locale()}, manip_ouverte,
      boite(QStringLiteral("Export de cette commune terminée"))));
  g.push_back(geste(
      "import", [](Session& s) { s.fenetre<Fmanip>().Btnimportint.userClick(); }, {locale()}, manip_ouverte,
      boite(QStringLiteral("Import de la base mère terminé"))));
  g.push_back(geste(
      "vider", [](Session& s) { s.fenetre<Fmanip>().Btnvider.userClick(); }, {locale(), generale()}, manip_ouverte,
      compte(kLocale, QStringLiteral("SELECT count(*) FROM actes"), nul)));
  g.push_back(geste(
                  "remplacement_total", [](Session& s) { s.fenetre<Fmanip>().Btnremplacer.userClick(); },
                  {locale(), generale()}, manip_ouverte,
                  compte(kGenerale, kCommune, [](qint64 n) { return n == kActes; }))
                  .copiant());
  g.push_back(geste(
                  "remplacement_partiel", [](Session& s) { s.fenetre<Fmanip>().Btnrempart.userClick(); },
                  {locale(), generale()}, manip_ouverte,
                  compte(kGenerale, kCommune, [](qint64 n) { return n > kActesGenerale; }))
                  .copiant()
                  .sur([](const QString& d) {
                    Fichier(d + kLocale)
                        .execute(QStringLiteral("UPDATE Technique SET libelle = '1780-1799' WHERE code = 'verifacte'"));
                  }));
  g.push_back(geste(
                  "remplacement_par_type", [](Session& s) { s.fenetre<Fmanip>().Btnremplactes.userClick(); },
                  {locale(), generale()}, [](Session& s) { choisit(manip(s).liac, QStringLiteral("B")); },
                  boite(QStringLiteral("Opération de remplacement terminée")))
                  .copiant());
  g.push_back(geste(
                  "ajout_par_type", [](Session& s) { s.fenetre<Fmanip>().Btnajoutactes.userClick(); },
                  {locale(), generale()}, [](Session& s) { choisit(manip(s).liac, QStringLiteral("B")); },
                  boite(QStringLiteral("Opération d'ajout terminée")))
                  .copiant()
                  .sur([](const QString& d) {
                    Fichier(d + kGenerale)
                        .execute(QStringLiteral("DELETE FROM individus WHERE codacte LIKE '87085 B%'; DELETE FROM "
                                                "actes WHERE clef LIKE '87085 B%'"));
                  }));
  g.push_back(geste(
                  "ajout", [](Session& s) { s.fenetre<Fmanip>().Btnajout.userClick(); }, {locale(), generale()},
                  manip_ouverte, compte(kGenerale, kCommune, [](qint64 n) { return n == kActes; }))
                  .sur([](const QString& d) {
                    Fichier(d + kGenerale)
                        .execute(QStringLiteral("DELETE FROM individus WHERE codacte LIKE '87085 %'; DELETE FROM "
                                                "actes WHERE clef LIKE '87085 %'"));
                  }));
  g.push_back(geste(
                  "extraction", [](Session& s) { s.fenetre<Fmanip>().Btnextraire.userClick(); }, {locale(), generale()},
                  [](Session& s) {
                    s.menu().C87.userClick();
                    choisit(manip(s).Listecom, QStringLiteral("87085"));
                  },
                  compte(kLocale, kCommune, [](qint64 n) { return n == kActesGenerale; }))
                  .copiant()
                  .sur(base_locale_vide));
  g.push_back(geste(
                  "extraction_partielle", [](Session& s) { s.fenetre<Fmanip>().Bntajoutcat.userClick(); },
                  {locale(), generale()},
                  [](Session& s) {
                    s.menu().C87.userClick();
                    Fmanip& f = manip(s);
                    choisit(f.Listecom, QStringLiteral("87085"));
                    f.Btnextractpartiel.userClick();
                    choisit(f.listecat, QStringLiteral("BN"));
                    f.Adeb.setText(QStringLiteral("1780"));
                    f.Afin.setText(QStringLiteral("1799"));
                  },
                  compte(kLocale, QStringLiteral("SELECT count(*) FROM actes WHERE typeacte = 'B'"),
                         [](qint64 n) { return n == kActesGenerale / 3; }))
                  .copiant()
                  .sur(base_locale_vide));
  g.push_back(geste(
      "sauvegarde", [](Session& s) { s.fenetre<Frestaur>().Btnouvrir.userClick(); }, {locale()},
      [](Session& s) { restaur(s, &Fmenu::Btnsauve); }, boite(QStringLiteral("Opération terminée"))));
  g.push_back(geste(
      "restauration", [](Session& s) { s.fenetre<Frestaur>().Btnouvrir.userClick(); }, {locale()},
      [](Session& s) { restaur(s, &Fmenu::Btnrestaure, QStringLiteral("LO87086.mdb")); },
      boite(QStringLiteral("Opération terminée"))));
  g.push_back(geste(
      "changement_de_commune", [](Session& s) { s.fenetre<Frestaur>().Btnouvrir.userClick(); }, {locale()},
      [](Session& s) { restaur(s, &Fmenu::btnchcom, QStringLiteral("LO87086.mdb")); },
      boite(QStringLiteral("Opération terminée"))));
  g.push_back(geste(
      "compactage", [](Session& s) { s.menu().Btncompact.userClick(); }, {locale()}, {},
      compte(QStringLiteral("sauve/LO") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                 QStringLiteral(".mdb"),
             kCommune, [](qint64 n) { return n == kActes; })));
  g.push_back(geste(
                  "departement_sur_base_vide", [](Session& s) { s.menu().C87.userClick(); }, {locale()}, {},
                  [](Session& s) {
                    return s.b.m.base_generale && s.b.m.base_generale->isOpen()
                               ? QString()
                               : QStringLiteral("pas de base générale ; boîtes : ") +
                                     s.u.vues.join(QStringLiteral(" / "));
                  })
                  .sur(base_locale_vide));
  g.push_back(geste(
      "entraide_depot", [](Session& s) { s.fenetre<Fentraide>().btnbcbe.userClick(); }, {locale(), entraide()},
      [](Session& s) { entraide(s).Listencours.userChoose(0); },
      compte(kEntraide, QStringLiteral("SELECT count(*) FROM actes"), [](qint64 n) { return n == 7; })));
  g.push_back(geste(
      "entraide_reprise", [](Session& s) { s.fenetre<Fentraide>().btnbebc.userClick(); }, {locale(), entraide()},
      [](Session& s) { entraide(s).Listentraide.userChoose(0); },
      compte(kEntraide, QStringLiteral("SELECT count(*) FROM actes"), [](qint64 n) { return n == 5; })));
  g.push_back(geste(
      "entraide_suppression", [](Session& s) { s.fenetre<Fentraide>().Btnsupent.userClick(); }, {locale(), entraide()},
      [](Session& s) { entraide(s).Listentraide.userChoose(0); },
      compte(kEntraide, QStringLiteral("SELECT count(*) FROM actes"), [](qint64 n) { return n == 5; })));
  // The writer's baptisms dated after the calendar's change: the pass makes them births.
  g.push_back(geste(
      "retypage", [](Session& s) { s.fenetre<Fcorrect>().Btnchange.userClick(); },
      {locale(
          {QStringLiteral("--annee"), QStringLiteral("1795"), QStringLiteral("--date"), QStringLiteral("14/03/1795")})},
      correct_ouverte,
      compte(kLocale, QStringLiteral("SELECT count(*) FROM actes WHERE typeacte = 'B' AND annee = '1795'"), nul)));
  // The writer's acts marked for the mutual-help base: the pass moves them.
  g.push_back(geste(
      "actes_vers_entraide", [](Session& s) { s.fenetre<Fcorrect>().Btn87000.userClick(); },
      {locale({QStringLiteral("--actif"), QStringLiteral("P")}), entraide()}, correct_ouverte,
      compte(kLocale, QStringLiteral("SELECT count(*) FROM actes WHERE actif = 'P'"), nul)));
  g.push_back(geste(
      "moulinettes", [](Session& s) { s.fenetre<Fcorrect>().Btndivers.userClick(); }, {locale()}, correct_ouverte,
      boite(QStringLiteral("Terminé!!!"))));
  g.push_back(geste(
      "majuscules", [](Session& s) { s.fenetre<Fcorrect>().Btnmajuscules.userClick(); }, {locale()}, correct_ouverte,
      compte(kLocale, QStringLiteral("SELECT count(*) FROM individus WHERE nom GLOB 'maz*'"), nul)));
  g.push_back(geste(
      "formatage_ages", [](Session& s) { s.fenetre<Fcorrect>().Btnmajages.userClick(); }, {locale()}, correct_ouverte,
      compte(kLocale, QStringLiteral("SELECT count(*) FROM individus WHERE age = '3 j'"), nul)));
  g.push_back(geste("extractions_diverses", [](Session& s) { s.fenetre<Fcorrect>().Btnexchte.userClick(); }, {locale()},
                    correct_ouverte, {}));
  g.push_back(geste("veuvages_deces", [](Session& s) { s.fenetre<Fcorrect>().Btnveuvage.userClick(); }, {locale()},
                    correct_ouverte, {}));
  g.push_back(geste(
      "prenoms", [](Session& s) { s.fenetre<Fcorrect>().Btnprenom.userClick(); }, {locale()}, correct_ouverte,
      compte(kLocale, QStringLiteral("SELECT count(*) FROM individus WHERE prenom GLOB ' *'"), nul)));
  g.push_back(geste("controles_integrite", [](Session& s) { s.fenetre<Fmanip>().Btnintegrite.userClick(); }, {locale()},
                    manip_ouverte, {}));
  return g;
}

// The seed of the delays: LORVANE_GRAINE, to run a failure's delays again, else drawn. Read as unsigned: a
// seed past 2^31 names itself.
quint32 graine() {
  static const quint32 g = qEnvironmentVariableIsSet("LORVANE_GRAINE") ? qEnvironmentVariable("LORVANE_GRAINE").toUInt()
                                                                       : std::random_device{}();
  return g;
}

QString decrit(const Passage& run) {
  QStringList d;
  for (const int x : run.delais) d << QString::number(x) + QStringLiteral(" ms");
  return QStringLiteral("graine %1 (LORVANE_GRAINE), délais %2%3")
      .arg(graine())
      .arg(d.join(QStringLiteral(" / ")))
      .arg(run.tient >= 0 ? QStringLiteral(", première transaction tenue %1 ms").arg(run.tient) : QString());
}

void verifie(const Geste& g, const Passage& run) {
  const Resultat r = lance(g, run);
  for (const QString& d : r.defauts)
    ADD_FAILURE() << g.nom << ", " << decrit(run).toStdString() << " : " << d.toStdString();
}

class EcrivainConcurrent : public ::testing::TestWithParam<Geste> {};

}  // namespace

// The writer commits from a few delays into the gesture: from before its click, and at two moments drawn over
// the length of a run without it.
TEST_P(EcrivainConcurrent, ActesEcritsPendantLeGeste) {
  const Geste& g = GetParam();
  const Resultat seul = lance(g, {});
  for (const QString& d : seul.defauts) ADD_FAILURE() << g.nom << " : " << d.toStdString();
  if (!seul.defauts.isEmpty()) return;
  std::mt19937 tirage(graine() ^ quint32(qHash(QByteArray(g.nom))));
  const auto delai = [&] { return int(std::uniform_int_distribution<qint64>(0, seul.duree)(tirage)); };
  for (int essai = 0; essai < 3; ++essai) {
    Passage run;
    for (size_t i = 0; i < g.cibles.size(); ++i) run.delais.push_back(essai == 0 ? 0 : delai());
    verifie(g, run);
  }
}

// The writer's first transaction is open, its rows written, when the gesture begins: the gesture waits for it
// (a fraction of the busy timeout); it never takes the base from under it.
TEST_P(EcrivainConcurrent, TransactionOuverteAuDebutDuGeste) {
  const Geste& g = GetParam();
  Passage run;
  run.delais.assign(g.cibles.size(), 0);
  run.tient = 300;
  verifie(g, run);
}

INSTANTIATE_TEST_SUITE_P(Gestes, EcrivainConcurrent, ::testing::ValuesIn(gestes()),
                         [](const ::testing::TestParamInfo<Geste>& i) { return std::string(i.param.nom); });

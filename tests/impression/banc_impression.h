#pragma once
// The print window and the print run in a program folder of their own, on the recording printer
// installed under the name "PDFCreator".
#include <gtest/gtest.h>

#include <ostream>

#include "commun/qstring_gtest.h"
#include "demarrage/banc.h"
#include "impression/fimprime.h"
#include "impression/tirage.h"
#include "plateforme/imprimante/printer.h"
#include "plateforme/texte/litteral.h"

using Item = RecordingBackend::Item;
constexpr double cm = 567;

class BancImpression : public Banc {
 public:
  BancImpression() : imprimantes(nullptr, dossier(QStringLiteral("export"))) {
    base_locale();
    base = ouvre(QStringLiteral("bdd/releves.mdb"));
    installe(impression::kImprimantePdf);
    app.setService<Printers>(&imprimantes);
  }
  ~BancImpression() {
    if (base) base->close();
  }

  // A recording printer under a device name; the items of the last one installed are kept.
  void installe(const QString& nom) {
    auto b = items;
    imprimantes.add(nom, [b] {
      auto r = std::make_unique<RecordingBackend>();
      r->items = b;
      return r;
    });
  }

  // Rows straight into the base (before the start, or with the module's recordsets reopened).
  Database& ecrite() { return m.base_ouverte() ? *m.base_en_cours : *base; }
  void insere(const QString& table, const Colonnes& colonnes) { ligne(ecrite(), table, colonnes); }
  void ecris(const ActeEssai& acte, ActeEssai::Tables tables = ActeEssai::stockees) { acte.ecris(ecrite(), tables); }
  void acte(const QString& clef, const QString& date, const QString& notaire = QString(),
            const QString& actif = QString()) {
    ecris(ActeEssai(clef, {{"dateacte", Value(date)},
                           {"jev", Value(0)},
                           {"notaire", notaire.isNull() ? Value() : Value(notaire)},
                           {"actif", actif.isNull() ? Value() : Value(actif)}}));
  }
  // A person of an act already written: a man in an odd role, a woman in an even one.
  void personne(const QString& clef, int role, const Value& nom, const Value& prenom, const Value& defunt = Value()) {
    ActeEssai(clef)
        .personne(role,
                  fusion(ActeEssai::codes_nuls(),
                         {{"nom", nom}, {"prenom", prenom}, {"sexe", Value(role % 2 ? "M" : "F")}, {"defunt", defunt}}))
        .ecris_personnes(ecrite());
  }
  // A marriage with its spouses.
  void mariage(const QString& clef, const QString& date, const QString& nom_epoux, const QString& prenom_epoux,
               const QString& nom_epouse, const QString& prenom_epouse) {
    acte(clef, date);
    personne(clef, domaine::epoux, nom_epoux, prenom_epoux);
    personne(clef, domaine::epouse, nom_epouse, prenom_epouse);
  }

  // The program started (module opened) and the rows written before seen by its recordsets.
  void lance_programme() {
    if (base) base->close();
    base.reset();
    impression::enregistre_fenetres(app, m);
    demarre();
  }
  // The print run, as the window's button starts it (one user action).
  impression::Issue imprime(const impression::Choix& c) {
    if (!m.base_ouverte()) lance_programme();
    m.ouvre_recordsets();
    impression::Issue issue = impression::Issue::Refuse;
    app.action([&] {
      impression::TiragePublication t(app, m, imprimantes);
      issue = t.lance(c);
    });
    return issue;
  }
  static impression::Choix choix(const QString& categorie, const QString& debut, const QString& fin,
                                 impression::Option o = impression::Option::Totale, const QString& npage = "1") {
    return {categorie, debut, fin, npage, QStringLiteral("Aixe : Unions 1780-1790"), o};
  }

  // What the printer received.
  std::vector<Item> textes() const {
    std::vector<Item> t;
    for (const Item& i : *items)
      if (i.kind == Item::Text) t.push_back(i);
    return t;
  }
  std::vector<Item> cadres(int page = 0) const {
    std::vector<Item> t;
    for (const Item& i : *items)
      if (i.kind == Item::Box && (page == 0 || i.page == page)) t.push_back(i);
    return t;
  }
  const Item* texte(const QString& t, int rang = 0) const {
    for (const Item& i : *items)
      if (i.kind == Item::Text && i.text == t && rang-- == 0) return &i;
    return nullptr;
  }
  QStringList textes_page(int page) const {
    QStringList l;
    for (const Item& i : *items)
      if (i.kind == Item::Text && i.page == page) l << i.text;
    return l;
  }
  // "Page : n" footers in order, with the printer page that bears each.
  std::vector<std::pair<int, QString>> pieds() const {
    std::vector<std::pair<int, QString>> l;
    for (const Item& i : *items)
      if (i.kind == Item::Text && i.text.startsWith(QStringLiteral("Page : "))) l.push_back({i.page, i.text.mid(7)});
    return l;
  }
  int pages() const {
    int n = 1;
    for (const Item& i : *items)
      if (i.kind == Item::NewPage) n = i.page;
    return n;
  }
  int fins() const {
    int n = 0;
    for (const Item& i : *items) n += i.kind == Item::EndDoc;
    return n;
  }
  qint64 compte(const QString& sql, const Params& p = {}) { return m.base_en_cours->scalar(sql, p).toLong(); }

  Printers imprimantes;
  std::shared_ptr<std::vector<Item>> items = std::make_shared<std::vector<Item>>();
  std::shared_ptr<Database> base;
};

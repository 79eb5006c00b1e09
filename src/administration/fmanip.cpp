#include "administration/fmanip.h"

#include "administration/photos.h"
#include "controles/lanceurs.h"
#include "demarrage/commun.h"
#include "demarrage/fsauve.h"
#include "demarrage/module.h"

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
Font gras(double taille = 8.25) { return Font{QStringLiteral("MS Sans Serif"), taille, true}; }
}  // namespace

Fmanip::Fmanip(Application& app, ModulePartage& m)
    : Form(app, QStringLiteral("Fmanip")),
      releveurs(app, m,
                {Btnreleveurs, Framereleveurs, Rel1, Rel2, Rel3, Communerel, actesrel, debutrel, finrel, Creleve}),
      bigenet(app, m, {Fbig, typebig, datebig}),
      m_(m) {
  setCaption(S("Manipulation des communes"));
  controlBox = false;
  setWidth(13095);
  setHeight(9915);
  Lcom.move(0, 0, 13095, 375);
  Lcom.setAlignment(2);
  Lcom.setFont(Font{QStringLiteral("Times New Roman"), 14.25, true});

  Frame1.setCaption(S("Actes contenus dans la base en cours"));
  Frame1.move(120, 480, 6360, 2400);
  Situbase.move(120, 240, 6120, 2040);
  Frame2.setCaption(S("Actes contenus dans la base générale"));
  Frame2.move(6600, 480, 6360, 2400);
  Situtotal.move(120, 240, 6120, 2040);
  for (TextBox* t : {&Situbase, &Situtotal}) {
    t->setMultiLine(true);
    t->setScrollBars(true);
    t->setLocked(true);
  }

  Frameprep.setCaption(S("Préparation pour base mère"));
  Frameprep.move(6600, 6480, 6360, 720);
  Btncoherence.setCaption(S("Contrôles de cohérence"));
  Btncoherence.move(120, 240, 1995, 375);
  Btnintegrite.setCaption(S("Contrôles d'intégrité"));
  Btnintegrite.move(2180, 240, 1995, 375);
  btnconcatcom.setCaption(S("Concat. commentaires"));
  btnconcatcom.move(4240, 240, 1995, 375);

  Frame4.setCaption(S("Gèrer les photos"));
  Frame4.move(6600, 7320, 6360, 720);
  Btnphotos.setCaption(S("Associer les photos"));
  Btnphotos.move(120, 240, 3000, 375);
  Btnrecon.setCaption(S("Reconnaître les photos"));
  Btnrecon.move(3240, 240, 3000, 375);

  Framedivers.setCaption(S("Divers gestion"));
  Framedivers.move(6600, 8160, 6360, 720);
  Btnbigenet.setCaption(S("Gérer Bigenet"));
  Btnbigenet.move(2180, 240, 1995, 375);
  Btnreleveurs.setCaption(S("Gérer releveurs"));
  Btnreleveurs.move(4240, 240, 1995, 375);

  Fbig.setCaption(S("Ne pas mettre sur Bigenet"));
  Fbig.move(120, 8160, 6360, 1080);
  Label20.setCaption(S("Catégorie d'actes"));
  Label20.move(120, 300, 1455, 255);
  typebig.move(1620, 240, 1095, 315);
  Label21.setCaption(S("Après l'année "));
  Label21.move(2880, 300, 1095, 255);
  datebig.move(4020, 240, 735, 315);
  datebig.setMaxLength(4);
  Btnvalidbig.setCaption(S("Valider"));
  Btnvalidbig.move(4920, 240, 1335, 315);
  Btneffacerbig.setCaption(S("Effacer tout"));
  Btneffacerbig.move(4920, 660, 1335, 315);
  Fbig.setVisible(false);

  // The pane lies over the lower part of the window while it is open.
  Framereleveurs.setCaption(S("Mise à jour des releveurs pour cette commune"));
  Framereleveurs.move(120, 5280, 12840, 3600);
  const std::pair<Label*, const char*> etiquettes[] = {
      {&Label10, "Releveur N° 1"}, {&Label11, "Releveur N° 2"},      {&Label12, "Releveur N° 3"},
      {&Label13, "code commune"},  {&Label14, "Catégorie actes"},    {&Label15, "Année début"},
      {&Label16, "et année Fin"},  {&Label17, "Releveurs existants"}};
  for (const auto& [l, texte] : etiquettes) l->setCaption(S(texte));
  Label10.move(120, 360, 1335, 255);
  Rel1.move(1500, 300, 5000, 315);
  Label11.move(120, 780, 1335, 255);
  Rel2.move(1500, 720, 5000, 315);
  Label12.move(120, 1200, 1335, 255);
  Rel3.move(1500, 1140, 5000, 315);
  Label13.move(6720, 360, 1215, 255);
  Communerel.move(8000, 300, 975, 315);
  Communerel.setLocked(true);
  Communerel.setMaxLength(6);
  Label14.move(9120, 360, 1335, 255);
  actesrel.move(10500, 300, 855, 315);
  Label15.move(6720, 780, 1215, 255);
  debutrel.move(8000, 720, 735, 315);
  debutrel.setMaxLength(4);
  Label16.move(9120, 780, 1335, 255);
  finrel.move(10500, 720, 735, 315);
  finrel.setMaxLength(4);
  Label17.move(6720, 1200, 1700, 255);
  Creleve.move(8460, 1140, 3000, 315);
  Btncreer.setCaption(S("Mise à jour des releveurs"));
  Btncreer.move(120, 1800, 2400, 375);
  Btnvoir.setCaption(S("Voir releveurs"));
  Btnvoir.move(2640, 1800, 2400, 375);
  Btneffacer.setCaption(S("Effacer la saisie"));
  Btneffacer.move(5160, 1800, 2400, 375);
  Btnsupprimer.setCaption(S("Supprimer releveurs"));
  Btnsupprimer.move(7680, 1800, 2400, 375);
  Btnfermerel.setCaption(S("Fermer"));
  Btnfermerel.move(10200, 1800, 1215, 375);
  Framereleveurs.setVisible(false);

  Btnfermer.setCaption(S("Fermer"));
  Btnfermer.move(11760, 9000, 1215, 375);

  static const BindingTable<Fmanip> liaisons = {
      BIND(Fmanip, Btnfermer, Click, Btnfermer_Click),
      BIND(Fmanip, Btncoherence, Click, Btncoherence_Click),
      BIND(Fmanip, Btnintegrite, Click, Btnintegrite_Click),
      BIND(Fmanip, btnconcatcom, Click, btnconcatcom_Click),
      BIND(Fmanip, Btnphotos, Click, Btnphotos_Click),
      BIND(Fmanip, Btnrecon, Click, Btnrecon_Click),
      BIND(Fmanip, Btnbigenet, Click, Btnbigenet_Click),
      BIND(Fmanip, Btnvalidbig, Click, Btnvalidbig_Click),
      BIND(Fmanip, Btneffacerbig, Click, Btneffacerbig_Click),
      BIND(Fmanip, Btnreleveurs, Click, Btnreleveurs_Click),
      BIND(Fmanip, actesrel, Click, actesrel_Click),
      BIND(Fmanip, Btncreer, Click, Btncreer_Click),
      BIND(Fmanip, Btnsupprimer, Click, Btnsupprimer_Click),
      BIND(Fmanip, Btneffacer, Click, Btneffacer_Click),
      BIND(Fmanip, Btnfermerel, Click, Btnfermerel_Click),
      BIND(Fmanip, Creleve, Click, Creleve_Click),
      BIND(Fmanip, Btnvoir, Click, Btnvoir_Click),
  };
  bind(liaisons);
}

void Fmanip::Form_Load() {
  demarrage::centre_fenetre(*this, 9915, 13095);
  demarrage::affiche_situation(m_, app(), Lcom, QStringLiteral("A"));
}

void Fmanip::Btnfermer_Click() { Unload(); }
void Fmanip::Btncoherence_Click() { controles::coherence_preparation(app(), m_); }
void Fmanip::Btnintegrite_Click() { controles::integrite_preparation(app(), m_); }
void Fmanip::btnconcatcom_Click() { controles::commentaires_preparation(app(), m_); }
void Fmanip::Btnphotos_Click() { administration::Btnphotos(app(), m_); }
void Fmanip::Btnrecon_Click() { administration::Btnrecon(app(), m_); }
void Fmanip::Btnbigenet_Click() { bigenet.Btnbigenet_Click(); }
void Fmanip::Btnvalidbig_Click() { bigenet.Btnvalidbig_Click(); }
void Fmanip::Btneffacerbig_Click() { bigenet.Btneffacerbig_Click(); }
void Fmanip::Btnreleveurs_Click() { releveurs.Btnreleveurs_Click(); }
void Fmanip::actesrel_Click() { releveurs.actesrel_Click(); }
void Fmanip::Btncreer_Click() { releveurs.Btncreer_Click(); }
void Fmanip::Btnsupprimer_Click() { releveurs.Btnsupprimer_Click(); }
void Fmanip::Btneffacer_Click() { releveurs.Btneffacer_Click(); }
void Fmanip::Btnfermerel_Click() { releveurs.Btnfermerel_Click(); }
void Fmanip::Creleve_Click() { releveurs.Creleve_Click(); }
void Fmanip::Btnvoir_Click() { releveurs.Btnvoir_Click(); }

namespace administration {
void enregistre_fmanip(Application& app, ModulePartage& m) {
  Application* pa = &app;
  ModulePartage* pm = &m;
  app.registerForm<Fmanip>([pa, pm] { return std::make_unique<Fmanip>(*pa, *pm); });
  m.liaisons.montre_manip = [pa] { pa->form<Fmanip>().Show(); };
}
}  // namespace administration

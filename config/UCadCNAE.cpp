/*
 * Builds the economic activity form and refreshes it for each row shown. A saved row opens with
 * its edits locked and its CIPA table fetched from the server; a new row opens editable and
 * without the table. The release link reopens the same edits, and the NTEP link runs a modal form
 * on top of this one. On saving, new rows go through the catalogue confirmation, while changed
 * codes are left to the unique rule set in the constructor.
 */
#include "UCadCNAE.h"

#include "UCID10_CNAE.h"
#include "UCamposCatalogos.h"

#include "core/UDM1.h"
#include "core/UFuncoesForm.h"
#include "core/UPermissao.h"
#include "core/UServerClasses.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"

#include <QHeaderView>

namespace vemo {

QString fGrupoCIPAMascarado(const QString& sCod_CIPAGrupo)
{
    const QString g = sCod_CIPAGrupo.trimmed();
    // The hyphen goes in only when something follows the first character: " C18 " gives "C-18",
    // while "C" and an empty code come back without one.
    return g.size() > 1 ? g.left(1) + u'-' + g.mid(1) : g;
}

TFrmCadCNAE::TFrmCadCNAE(QWidget* parent) : TFrmCadastro(1, parent)
{
    setObjectName(QStringLiteral("FrmCadCNAE"));
    SetCaption(QStringLiteral("CNAE - Classificação Nacional de Atividades Econômicas"));
    DBEdCod_CNAE = Campo<DBEdit>("LbCod_CNAE", QStringLiteral("Código"), "DBEdCod_CNAE", "Cod_CNAE", 0, 1);
    DBEdDescricao = Campo<DBEdit>("LbDescricao", QStringLiteral("Descrição"), "DBEdDescricao", "Descricao", 0, 2, 3);
    DBEdGrau_Risco = Campo<DBEdit>("LbGrau_Risco", QStringLiteral("Grau risco"), "DBEdGrau_Risco", "Grau_Risco", 1, 0);
    DBEdPct_RAT = Campo<DBEdit>("LbPct_RAT", QStringLiteral("RAT"), "DBEdPct_RAT", "Pct_RAT", 1, 1);
    DBEdVersao = Campo<DBEdit>("LbVersao", QStringLiteral("Versão"), "DBEdVersao", "Versao", 1, 2);
    DBCkbStatus = CampoStatus(1, 3);
    LbLibera = Controle<QLabel>("LbLibera", 1, 4);
    LbLibera->setText(QStringLiteral("<a href=\"#\">Libera alteração</a>"));
    connect(LbLibera, &QLabel::linkActivated, this, [this] { Guard([this] { LbLiberaClick(); }); });
    LbNTEP = Controle<QLabel>("LbNTEP", 2, 0, 3);
    LbNTEP->setText(QStringLiteral("<a href=\"#\">Doenças Relacionadas com o Trabalho - NTEP</a>"));
    connect(LbNTEP, &QLabel::linkActivated, this, [this] { Guard([this] { LbNTEPClick(); }); });
    LbCIPAGrupo = Controle<QLabel>("LbCIPAGrupo", 2, 3, 2);

    // NR-5 "QUADRO I" of the activity's class (read only).
    CdsCIPA = new ClientDataSet(this);
    CdsCIPA->setObjectName(QStringLiteral("CdsCIPA"));
    DsCIPA = new DataSource(CdsCIPA, this);
    DBGridCIPA = Controle<DBGrid>("DBGridCIPA", 3, 0, 5);
    DBGridCIPA->setDataSource(DsCIPA);
    DBGridCIPA->horizontalHeader()->setStretchLastSection(true);

    GradeDados->setColumnStretch(2, 1);
    GradeDados->setRowStretch(7, 1);
    // LbLiberaClick opens the code of saved rows too, so a code can change after the first save
    // and collide with another row.
    AdicionaUnicoSeAlterado(QStringLiteral("Cod_CNAE"), QStringLiteral("Descricao"),
                            QStringLiteral("Código já está cadastrado para o CNAE"));
    resize(760, 560);
}

void TFrmCadCNAE::pRegistroMostrado()
{
    const bool novo = !Gravado();
    // Cleared first because a new row skips pCarregaCIPA and would go on showing the group of the
    // row before it.
    LbCIPAGrupo->clear();
    for (DBEdit* e : {DBEdCod_CNAE, DBEdDescricao, DBEdGrau_Risco, DBEdPct_RAT, DBEdVersao})
        pHabDBEdit(e, novo);
    LbNTEP->setEnabled(!novo);
    // There is nothing to release on a new row, whose edits are already open.
    LbLibera->setEnabled(!novo && fPermissao(1, 1, 0, nivModulo, opAlterar, false, false));
    if (!novo)
        pCarregaCIPA();
}

void TFrmCadCNAE::LbLiberaClick()
{
    if (!LbLibera->isEnabled())
        return;
    // The same five edits that pRegistroMostrado locks; an edit added to one list belongs in the
    // other.
    for (DBEdit* e : {DBEdCod_CNAE, DBEdDescricao, DBEdGrau_Risco, DBEdPct_RAT, DBEdVersao})
        pHabDBEdit(e, true);
}

void TFrmCadCNAE::pCarregaCIPA()
{
    CdsCIPA->Close();
    TDMCNAEClient proxy(DM1->SQLConn);
    // The whole content is replaced by the server's answer for this code, so nothing of the
    // previous activity remains.
    CdsCIPA->SetData(proxy.fCIPA_CNAE(Cadastro()->FieldByName(QStringLiteral("Cod_CNAE"))->AsString()).decode());
    const struct {
        const char* campo;
        const char* rotulo;
    } colunas[] = {{"Faixa", "Nº de Empregados"}, {"Qtde_Efetivos", "Efetivos"}, {"Qtde_Suplentes", "Suplentes"}};
    // The columns arrive with the data rather than being declared in the constructor, so the
    // labels are set again after each load. They hold accented text, hence fromUtf8.
    for (const auto& c : colunas)
        CdsCIPA->FieldByName(QString::fromLatin1(c.campo))->SetDisplayLabel(QString::fromUtf8(c.rotulo));
    // The group is shown once, in the label, instead of being repeated on each grid row.
    CdsCIPA->FieldByName(QStringLiteral("Cod_CIPAGrupo"))->SetVisible(false);
    CdsCIPA->First();
    // Taken from the first row, which is why the cursor is moved there before the read.
    LbCIPAGrupo->setText(fGrupoCIPAMascarado(CdsCIPA->FieldByName(QStringLiteral("Cod_CIPAGrupo"))->AsString()));
}

void TFrmCadCNAE::pValidaRegistro()
{
    // A changed code of a saved row is checked with the unique rules.
    if (!Gravado())
        pConfirmaInclusaoCatalogo(Cadastro(), QStringLiteral("Cod_CNAE"), QStringLiteral("Descricao"), QStringLiteral("CNAE"));
}

void TFrmCadCNAE::LbNTEPClick()
{
    // Covers direct calls too; on a new row the link is disabled.
    if (!LbNTEP->isEnabled())
        return;
    // Lives on the stack for the modal call only and is destroyed before its parent.
    TFrmCID10_CNAE frm(this);
    ShowModal(&frm);
}

} // namespace vemo

#include "moc_UCadCNAE.cpp"

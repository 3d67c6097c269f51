/*
 * Builds the occupation form and keeps two further data sets in step with the occupation on
 * screen. The family is loaded by the first four characters of the code, when a row is shown or
 * when the code of an unsaved row changes. The synonyms wait until their tab is opened.
 * m_codigoCarregado and m_sinonimos record what has already been read, so moving between edits and
 * tabs does not repeat the work. Before a save, a family row that was opened but left blank is
 * dropped.
 */
#include "UCadCBO.h"

#include "UCamposCatalogos.h"

#include "core/UCamposModulos.h"
#include "core/UConversoes.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPermissao.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"

#include <QHeaderView>
#include <QTabWidget>

namespace vemo {

namespace {

// The texts that decide whether a family row is kept by pAntesConfirmar. Tit_Familia and
// Descr_Excecao belong to the same data set but do not count, so a row with only those filled is
// cancelled.
const char* const kMemosFamilia[] = {"Descr_Familia", "Cond_Exerc", "Form_Exp"};
// Zero-based position of the synonyms tab. It follows the addTab calls in the constructor: the
// three memos take 0 to 2, so a page added before the grid must move this number.
constexpr int kAbaSinonimos = 3;

// The memo becomes the next page, so the order of the calls sets the page indexes.
DBMemo* memoFamilia(QTabWidget* abas, DataSource* ds, const char* nome, const char* campo, const QString& titulo)
{
    auto* memo = MakeNamed<DBMemo>(abas, nome);
    memo->setDataSource(ds);
    memo->setDataField(QString::fromLatin1(campo));
    abas->addTab(memo, titulo);
    return memo;
}

} // namespace

QString fFamiliaCodigo(const QString& sCod_CBO)
{
    // A code shorter than four characters comes back whole: "225125" gives "2251", "22" gives
    // "22".
    return sCod_CBO.left(4);
}

TFrmCadCBO::TFrmCadCBO(QWidget* parent) : TFrmCadastro(3, parent)
{
    setObjectName(QStringLiteral("FrmCadCBO"));
    SetCaption(QStringLiteral("CBO - Classificação Brasileira de Ocupações"));
    DBEdCod_CBO = Campo<DBEdit>("LbCod_CBO", QStringLiteral("CBO"), "DBEdCod_CBO", "Cod_CBO", 0, 1);
    DBEdNom_Ocup = Campo<DBEdit>("LbNom_Ocup", QStringLiteral("Descrição"), "DBEdNom_Ocup", "Nom_Ocup", 0, 2, 2);
    DBEdVersao = Campo<DBEdit>("LbVersao", QStringLiteral("Tabela"), "DBEdVersao", "Versao", 1, 0);
    DBCkbStatus = CampoStatus(1, 1);
    LbLibera = Controle<QLabel>("LbLibera", 1, 3);
    LbLibera->setText(QStringLiteral("<a href=\"#\">Libera alteração</a>"));
    connect(LbLibera, &QLabel::linkActivated, this, [this] { Guard([this] { LbLiberaClick(); }); });
    LbTit_Familia = Controle<QLabel>("LbTit_Familia", 2, 0, 4);

    // The family of the occupation: its rows are the catalogue's own.
    CdsCBO_Familia = new ClientDataSet(this);
    CdsCBO_Familia->setObjectName(QStringLiteral("CdsCBO_Familia"));
    CdsCBO_Familia->SetProviderName(QStringLiteral("DspCBO_Familia"));
    CdsCBO_Familia->SetRemoteServer(DM1->DMCBO);
    // Cod_Familia is four characters wide, the same length that fFamiliaCodigo cuts.
    pAdicionaCampos(*CdsCBO_Familia, {{"Cod_Familia", FieldType::String, 4, "Família"},
                                      {"Tit_Familia", FieldType::Memo, 0, "Título"},
                                      {"Descr_Familia", FieldType::Memo, 0, "Descrição Sumária (Atividades)"},
                                      {"Cond_Exerc", FieldType::Memo, 0, "Condições Gerais de Exercício"},
                                      {"Form_Exp", FieldType::Memo, 0, "Formação e Experiência"},
                                      {"Descr_Excecao", FieldType::Memo, 0, "Exceção"}});
    // Stops the edit of a family row that already exists; only a row being inserted can take text.
    CdsCBO_Familia->BeforeEdit = [](ClientDataSet&) { MsgBoxAbort(fMsgCadastroBase()); };
    // The key of a new family row comes from the occupation, so the code has to be in the main
    // record before the row is created.
    CdsCBO_Familia->OnNewRecord = [this](ClientDataSet& d) {
        d.FieldByName(QStringLiteral("Cod_Familia"))
            ->SetAsString(fFamiliaCodigo(Cadastro()->FieldByName(QStringLiteral("Cod_CBO"))->AsString()));
    };
    DsCBO_Familia = new DataSource(CdsCBO_Familia, this);

    CdsSinonimos = new ClientDataSet(this);
    CdsSinonimos->setObjectName(QStringLiteral("CdsSinonimos"));
    // PgcFamiliaChange adds the WHERE clause to this text, so it must end where one can follow.
    CdsSinonimos->SetCommandText(QStringLiteral("SELECT Descricao FROM Funcoes"));
    DsSinonimos = new DataSource(CdsSinonimos, this);

    PgcFamilia = Controle<QTabWidget>("PgcFamilia", 3, 0, 4);
    DBMemoDescr_Familia = memoFamilia(PgcFamilia, DsCBO_Familia, "DBMemoDescr_Familia", "Descr_Familia",
                                      QStringLiteral("Descrição Sumária (Atividades)"));
    DBMemoCond_Exerc = memoFamilia(PgcFamilia, DsCBO_Familia, "DBMemoCond_Exerc", "Cond_Exerc",
                                   QStringLiteral("Condições Gerais de Exercício"));
    DBMemoForm_Exp = memoFamilia(PgcFamilia, DsCBO_Familia, "DBMemoForm_Exp", "Form_Exp",
                                 QStringLiteral("Formação e Experiência"));
    DBGridSinonimos = MakeNamed<DBGrid>(PgcFamilia, "DBGridSinonimos");
    DBGridSinonimos->setDataSource(DsSinonimos);
    DBGridSinonimos->horizontalHeader()->setStretchLastSection(true);
    PgcFamilia->addTab(DBGridSinonimos, QStringLiteral("Sinônimos (Funções)"));
    // Connected after the pages are in: adding the first page to an empty tab widget already emits
    // currentChanged, and the handler would run during construction.
    connect(PgcFamilia, &QTabWidget::currentChanged, this, [this](int i) { Guard([&] { PgcFamiliaChange(i); }); });

    // Both edits share the handler. It compares codes, so leaving the version with the code
    // unchanged loads nothing.
    for (DBEdit* e : {DBEdCod_CBO, DBEdVersao})
        connect(e, &QLineEdit::editingFinished, this, [this] { Guard([this] { pSaiCodigo(); }); });

    GradeDados->setColumnStretch(2, 1);
    GradeDados->setRowStretch(7, 1);
    AdicionaDetalhe(CdsCBO_Familia, QString());
    resize(760, 480);
}

void TFrmCadCBO::pRegistroMostrado()
{
    const bool novo = !Gravado();
    // The code stays locked on a saved row even after LbLiberaClick, because the family and the
    // synonyms are found by it.
    pHabDBEdit(DBEdCod_CBO, novo);
    pHabDBEdit(DBEdNom_Ocup, novo);
    pHabDBEdit(DBEdVersao, novo);
    LbLibera->setEnabled(!novo && fPermissao(1, 3, 0, nivModulo, opAlterar, false, false));
    // Kept so that pSaiCodigo can tell a changed code from one merely passed through. On a new row
    // it may be empty.
    m_codigoCarregado = Cadastro()->FieldByName(QStringLiteral("Cod_CBO"))->AsString();
    pAbreFamilia(m_codigoCarregado);
}

void TFrmCadCBO::LbLiberaClick()
{
    // The method can also be called directly, so the state of the link is tested here as well.
    if (!LbLibera->isEnabled())
        return;
    // The edits stay open until pRegistroMostrado runs again and locks them for a saved row.
    pHabDBEdit(DBEdNom_Ocup, true);
    pHabDBEdit(DBEdVersao, true);
}

void TFrmCadCBO::pSaiCodigo()
{
    if (Gravado())
        return;
    const QString codigo = Cadastro()->FieldByName(QStringLiteral("Cod_CBO"))->AsString();
    // Whole codes are compared, not families: after "225125", typing "225130" reloads although
    // both belong to "2251", while leaving "225125" untouched keeps the text typed so far.
    if (codigo.isEmpty() || codigo == m_codigoCarregado)
        return;
    // The code is remembered only after the load, so if opening throws, the next exit from the
    // edit tries again.
    pAbreFamilia(codigo); // drops the unsaved family text
    m_codigoCarregado = codigo;
}

void TFrmCadCBO::pAbreFamilia(const QString& sCodigo)
{
    CdsCBO_Familia->Close();
    // Brings the parameter list from the provider; without it there may be no params()[0] to fill.
    CdsCBO_Familia->FetchParams();
    // With no code yet, "-1" is sent as the key in place of an empty string.
    CdsCBO_Familia->params()[0].value = sCodigo.isEmpty() ? QStringLiteral("-1") : fFamiliaCodigo(sCodigo);
    CdsCBO_Familia->Open();
    // The label is not bound to the data set, so each load has to refresh it.
    LbTit_Familia->setText(CdsCBO_Familia->FieldByName(QStringLiteral("Tit_Familia"))->AsString());
}

void TFrmCadCBO::PgcFamiliaChange(int iIndice)
{
    // Nothing is read for the other tabs, for synonyms already loaded, or for an occupation not
    // yet saved.
    if (iIndice != kAbaSinonimos || m_sinonimos || !Gravado())
        return;
    m_sinonimos = true;
    // The code is joined to the SQL as a quoted literal, as in WHERE Cod_CBO = '225125'.
    pRetornaDataSetServer(CdsSinonimos,
                          CdsSinonimos->CommandText() + QStringLiteral(" WHERE Cod_CBO = ")
                              + QuotedStr(Cadastro()->FieldByName(QStringLiteral("Cod_CBO"))->AsString()));
}

void TFrmCadCBO::pAntesConfirmar()
{
    // A family is saved only with some text of its own.
    if (!CdsCBO_Familia->Active() || !CdsCBO_Familia->IsEditing())
        return;
    for (const char* memo : kMemosFamilia) {
        // One text with something other than white space is enough to keep the row.
        if (!CdsCBO_Familia->FieldByName(QString::fromLatin1(memo))->AsString().trimmed().isEmpty())
            return;
    }
    // Takes the blank row out before the save, so no empty family goes along with the occupation.
    CdsCBO_Familia->Cancel();
}

void TFrmCadCBO::pValidaRegistro()
{
    // A saved row keeps its code, so only an inclusion has to be confirmed.
    if (!Gravado())
        pConfirmaInclusaoCatalogo(Cadastro(), QStringLiteral("Cod_CBO"), QStringLiteral("Nom_Ocup"), QStringLiteral("CBO"));
}

void TFrmCadCBO::FormClose()
{
    TFrmCadastro::FormClose();
    CdsSinonimos->Close();
    // Lets the next opening read the synonyms of the occupation shown then.
    m_sinonimos = false;
}

} // namespace vemo

#include "moc_UCadCBO.cpp"

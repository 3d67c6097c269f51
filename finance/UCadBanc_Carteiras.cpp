/*
 * Edits one collection portfolio of a bank, on a row that the base form supplies. The constructor
 * binds the controls to the row's fields. FormShow then tells a new row from a stored one by the
 * dataset's edit state, fills defaults or marks the form through its Tag, and remembers the
 * opening code. pValidaLinha relies on both the mark and that code to check duplicates and number
 * the row. FormClose undoes the field rule that FormShow set on the dataset.
 */
#include "UCadBanc_Carteiras.h"

#include "UFinanceiroRegras.h"

#include "core/UControlesCadastro.h"
#include "core/UConversoes.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"

#include <QGridLayout>
#include <QLabel>

namespace vemo {

using namespace finance;

// The numbers ending each fCampoGrade call are the row, the column and, where given, the columns
// spanned.
TFrmCadBanc_Carteiras::TFrmCadBanc_Carteiras(QWidget* parent)
    : TFrmLinhaCadastro("FrmCadBanc_Carteiras", QStringLiteral("Carteiras de Cobrança Bancária"), parent)
{
    DsCarteira = DsLinha;
    QWidget* dados = PanelDados;
    QGridLayout* g = GradeDados;
    g->setHorizontalSpacing(8);
    DataSource* ds = DsCarteira;
    DBEdID_Carteira = fCampoGrade<DBEdit>(dados, g, "LbID_Carteira", QStringLiteral("ID"), "DBEdID_Carteira", ds,
                                          "ID_Carteira", 0, 0);
    // The user never types the ID: pValidaLinha assigns it.
    DBEdID_Carteira->setReadOnly(true);
    SetReadOnlyLook(DBEdID_Carteira, true);
    DBEdCod_Carteira = fCampoGrade<DBEdit>(dados, g, "LbCod_Carteira", QStringLiteral("Código Carteira"),
                                           "DBEdCod_Carteira", ds, "Cod_Carteira", 0, 1);
    DBEdCod_Variacao = fCampoGrade<DBEdit>(dados, g, "LbCod_Variacao", QStringLiteral("Variação"), "DBEdCod_Variacao",
                                           ds, "Cod_Variacao", 0, 2);
    // fCampoGrade hands back only the edit, so the label is found by its object name. The name
    // must match the one given above, because FormShow uses the pointer without a test.
    LbCod_Variacao = dados->findChild<QLabel*>(QStringLiteral("LbCod_Variacao"));
    DBEdDescricao = fCampoGrade<DBEdit>(dados, g, "LbDescricao", QStringLiteral("Descrição"), "DBEdDescricao", ds,
                                        "Descricao", 1, 0, 3);
    DBEdVlr_TxBancoBx = fCampoGrade<DBEdit>(dados, g, "LbVlr_TxBancoBx", QStringLiteral("Valor Despesas de Cobrança"),
                                            "DBEdVlr_TxBancoBx", ds, "Vlr_TxBancoBx", 2, 0);
    DBEdVlr_TxAdm = fCampoGrade<DBEdit>(dados, g, "LbVlr_TxAdm", QStringLiteral("Taxas Administrativas Cobrada do Cliente"),
                                        "DBEdVlr_TxAdm", ds, "Vlr_TxAdm", 2, 1, 2);
    CmbID_EspecieDocumento = fCampoGrade<DBIndexComboBox>(dados, g, "LbID_EspecieDocumento",
                                                          QStringLiteral("Espécie do Documento"),
                                                          "CmbID_EspecieDocumento", ds, "ID_EspecieDocumento", 3, 0, 2);
    CmbID_EspecieDocumento->addItems(fItensEspecieDocumento());
    // The stored value and the item's position differ by one in this combo, so the 13 that
    // FormShow writes is a stored value, not a position.
    CmbID_EspecieDocumento->SetOffset(1);
    DBEdPrz_Compensacao = fCampoGrade<DBEdit>(dados, g, "LbPrz_Compensacao",
                                              QStringLiteral("Prazo para Compensação (Dias)"), "DBEdPrz_Compensacao", ds,
                                              "Prz_Compensacao", 3, 2);
    CmbCNAB_Remessa = fCampoGrade<DBIndexComboBox>(dados, g, "LbCNAB_Remessa", QStringLiteral("Gera Remessa CNAB"),
                                                   "CmbCNAB_Remessa", ds, "CNAB_Remessa", 4, 0);
    CmbCNAB_Retorno = fCampoGrade<DBIndexComboBox>(dados, g, "LbCNAB_Retorno", QStringLiteral("Recebe Retorno CNAB"),
                                                   "CmbCNAB_Retorno", ds, "CNAB_Retorno", 4, 1);
    CmbCom_Registro = fCampoGrade<DBIndexComboBox>(dados, g, "LbCom_Registro", QStringLiteral("Carteira Com Registro"),
                                                   "CmbCom_Registro", ds, "Com_Registro", 4, 2);
    CmbAceite_Docto = fCampoGrade<DBIndexComboBox>(dados, g, "LbAceite_Docto", QStringLiteral("Aceite"),
                                                   "CmbAceite_Docto", ds, "Aceite_Docto", 5, 0);
    CmbImpr_Boleto = fCampoGrade<DBIndexComboBox>(dados, g, "LbImpr_Boleto",
                                                  QStringLiteral("Emissão do Boleto Feita Pelo(a)"), "CmbImpr_Boleto", ds,
                                                  "Impr_Boleto", 5, 1);
    for (DBIndexComboBox* c : {CmbCNAB_Remessa, CmbCNAB_Retorno, CmbCom_Registro, CmbAceite_Docto})
        c->addItems(fItensSimNao());
    CmbImpr_Boleto->addItems(fItensEmissaoBoleto());
    DBCkbStatus = MakeNamed<DBCheckBox>(dados, "DBCkbStatus");
    DBCkbStatus->setText(QStringLiteral("Desativado"));
    DBCkbStatus->setDataSource(ds);
    DBCkbStatus->setDataField(QStringLiteral("Status"));
    DBCkbStatus->SetReversed(true);
    // This is the layout's own row number, as is the 13 in setRowStretch below. The row numbers
    // given to fCampoGrade end at 6.
    g->addWidget(DBCkbStatus, 11, 2);
    DBMemoObs = fCampoGrade<DBMemo>(dados, g, "LbObs", QStringLiteral("Observação"), "DBMemoObs", ds, "Obs", 6, 0, 3);
    g->setColumnStretch(0, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(13, 1);
    resize(640, 470);
}

ClientDataSet* TFrmCadBanc_Carteiras::Carteira() const
{
    return Linha();
}

bool TFrmCadBanc_Carteiras::Gravado() const
{
    // True once FormShow has opened on a row that was not being edited. Ask it only after FormShow
    // has run.
    return Tag(this) == 1;
}

void TFrmCadBanc_Carteiras::FormShow()
{
    CursorEspera espera;
    ClientDataSet* ds = Carteira();
    // A dataset already in edit state counts as a new record. The caller must not open a stored
    // row that way, since the defaults below would overwrite its values.
    if (ds->IsEditing()) {
        const std::pair<const char*, int> padroes[] = {{"ID_EspecieDocumento", 13}, {"CNAB_Remessa", 0},
                                                       {"CNAB_Retorno", 0},         {"Com_Registro", 0},
                                                       {"Impr_Boleto", 0},          {"Aceite_Docto", 0},
                                                       {"Prz_Compensacao", 2},      {"Status", 0}};
        for (const auto& [campo, valor] : padroes)
            ds->FieldByName(QString::fromLatin1(campo))->SetAsInteger(valor);
        // The money fields start from a default Currency instead of null.
        for (const char* valor : {"Vlr_TxBancoBx", "Vlr_TxAdm"})
            ds->FieldByName(QString::fromLatin1(valor))->SetAsCurrency(Currency());
        ds->FieldByName(QStringLiteral("ID_Usu_Cad"))->SetAsInteger(fIDUsuarioLogado());
        SetCaption(Caption() + fSufixoNovoRegistro());
    } else {
        // The mark that Gravado reads. It keeps pValidaLinha from numbering a stored row again.
        SetTag(this, 1);
        pMostraAuditoria(ds, Painel.EdUsu_Cad, Painel.EdDta_Cad);
    }
    // Whether the variation is required depends on the bank, so Cod_Banco must be in the row
    // before the form is shown.
    const bool variacao = fVariacaoObrigatoria(ds->FieldByName(QStringLiteral("Cod_Banco"))->AsString());
    // The field's rule, the edit's state and the asterisk on the label follow the same flag and
    // should change together.
    ds->FieldByName(QStringLiteral("Cod_Variacao"))->SetRequired(variacao);
    pHabDBEdit(DBEdCod_Variacao, variacao);
    LbCod_Variacao->setText(variacao ? QStringLiteral("Variação *") : QStringLiteral("Variação"));
    // Read after the defaults, as the value the row opened with. pValidaLinha compares against it.
    m_codigo = ds->FieldByName(QStringLiteral("Cod_Carteira"))->AsString();
    m_descricao = ds->FieldByName(QStringLiteral("Descricao"))->AsString();
}

void TFrmCadBanc_Carteiras::pValidaLinha()
{
    ClientDataSet* ds = Carteira();
    const QString codigo = ds->FieldByName(QStringLiteral("Cod_Carteira"))->AsString().trimmed();
    // The server is asked only when the code is filled in and differs from the opening one;
    // otherwise a stored row would find itself. Opened with "17" and saved as "17 ", the trimmed
    // texts match and no query runs; changed to "18", it does. The search is limited to the row's
    // bank, so two banks may use the same code.
    if (!codigo.isEmpty() && codigo != m_codigo.trimmed())
        fExisteServer(QStringLiteral("SELECT Descricao FROM Banc_Carteiras WHERE Cod_Banco = ")
                          + QuotedStr(ds->FieldByName(QStringLiteral("Cod_Banco"))->AsString())
                          + QStringLiteral(" AND Cod_Carteira = ") + QuotedStr(codigo),
                      QStringLiteral("Descricao"), QStringLiteral("Carteira já está cadastrada"));
    // Only a new row without an ID gets a number. If validation runs again after an attempt that
    // did not finish, the number already assigned is kept and no second one is requested.
    if (!Gravado() && ds->FieldByName(QStringLiteral("ID_Carteira"))->IsNull())
        ds->FieldByName(QStringLiteral("ID_Carteira"))
            ->SetAsInteger(fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_Carteira")));
}

void TFrmCadBanc_Carteiras::FormClose()
{
    TFrmLinhaCadastro::FormClose();
    // The row is fetched again after the base class has closed and may be null by then. The
    // required flag was set on the dataset's field, not on this form, so it is lifted here to keep
    // it from binding later users of the same dataset.
    if (ClientDataSet* ds = Carteira())
        ds->FieldByName(QStringLiteral("Cod_Variacao"))->SetRequired(false);
}

} // namespace vemo

#include "moc_UCadBanc_Carteiras.cpp"

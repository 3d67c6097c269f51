/*
 * Edits a diagnostic procedure on top of the product form, which brings the common pages and the
 * company's own row, CdsProd_Emp. The procedure code is not typed but found: text in the combo box
 * runs a search, and choosing a result writes its code to the record. Service code and default
 * supplier are edited in the company's row, and their lists hold just the stored value until
 * dropped down. The suppliers page loads when it is first opened. On saving, a code reserved to
 * one product stops the save if another has it, while a repeated AMB code needs the user's
 * consent.
 */
#include "UCadExames.h"

#include "UCodServico.h"

#include "core/rules/UExamesSistema.h"
#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/EditMask.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"

#include <QComboBox>
#include <algorithm>
#include <QLabel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>

namespace vemo {

namespace {

// Has no condition of its own: each use appends its WHERE, either one supplier by id or the
// laboratories. The alias ID_ForPadrao must match the key field of LcbForPadrao.
const QString kSQLForPadrao = QStringLiteral("SELECT ID_Pessoa AS ID_ForPadrao, Nome AS Nome_Fornecedor FROM Pessoas");

ClientDataSet* fLista(QObject* Dono, const char* sNome)
{
    auto* ds = new ClientDataSet(Dono);
    ds->setObjectName(QString::fromLatin1(sNome));
    return ds;
}

// Read at the moment of use, not kept, so a list dropped down later follows the company then
// logged in.
int fIdEmpresaLogada()
{
    return DM1->CdsEmpConn->FieldByName(QStringLiteral("ID_Empresa"))->AsInteger();
}

} // namespace

TFrmCadExames::TFrmCadExames(QWidget* parent) : TFrmCadProduto(4, parent)
{
    setObjectName(QStringLiteral("FrmCadExames"));
    SetCaption(QStringLiteral("Procedimento Diagnóstico"));
    DBEdDescricao = Campo<DBEdit>("LbDescricao", QStringLiteral("Descrição"), "DBEdDescricao", "Descricao", 0, 1, 3);
    DBEdprocRealizado = Campo<DBEdit>("LbprocRealizado", QStringLiteral("Código Procedimento "), "DBEdprocRealizado",
                                      "procRealizado", 1, 0);
    DBEdprocRealizado->setToolTip(QStringLiteral("Código do Procedimento Diagnóstico Constante da Tabela 27"));
    // The code box is for display; its value comes from pEscolheProcedimento, so the code is one
    // that the search returned.
    pHabDBEdit(DBEdprocRealizado, false);
    Rotulo("LbProcedimento", QStringLiteral("Procedimento Diagnóstico (digite parte do nome)"), 1, 1, 3);
    CmbProcedimento = Controle<QComboBox>("CmbProcedimento", 1, 1, 3);
    CmbProcedimento->setEditable(true);
    // Typed text is a search term, and without NoInsert pressing Enter would add it to the list as
    // an item with no code behind it.
    CmbProcedimento->setInsertPolicy(QComboBox::NoInsert);
    CdsProcedimentos = new ClientDataSet(this);
    CdsProcedimentos->setObjectName(QStringLiteral("CdsProcedimentos"));
    CdsProcedimentos->SetProviderName(QStringLiteral("DspProc_Diagnosticos"));
    CdsProcedimentos->SetRemoteServer(DM1->DMProdutos);
    // Qt emits textEdited for typing by the user and not for text set by code, so the setEditText
    // at the end of the search does not start another search.
    connect(CmbProcedimento->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& t) { Guard([this, t] { pPesquisaProcedimento(t); }); });
    connect(CmbProcedimento, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { Guard([this, i] { pEscolheProcedimento(i); }); });

    DBEdCod_AMB = Campo<DBEdit>("LbCod_AMB", QStringLiteral("Código AMB"), "DBEdCod_AMB", "Cod_AMB", 2, 0);
    DBEdcodTUSS = Campo<DBEdit>("LbcodTUSS", QStringLiteral("Código TUSS"), "DBEdcodTUSS", "codTUSS", 2, 1);
    CmbSexo = Campo<DBIndexComboBox>("LbSexo", QStringLiteral("Sexo"), "CmbSexo", "Sexo", 2, 2);
    // Item positions are the stored values: 0 Homens, 1 Mulheres, 2 Ambos. pNovoRegistro relies on
    // this order.
    CmbSexo->addItems({QStringLiteral("Homens"), QStringLiteral("Mulheres"), QStringLiteral("Ambos")});
    DBCkbStatus = CampoStatus(2, 3);
    DBEdID_MatBiologico = Campo<DBEdit>("LbID_MatBiologico", QStringLiteral("Material Biológico"),
                                        "DBEdID_MatBiologico", "ID_MatBiologico", 3, 0);
    LbDsc_MatBiologico = Controle<QLabel>("LbDsc_MatBiologico", 3, 1, 2);
    LbPesquisarMaterial = Controle<QLabel>("LbPesquisarMaterial", 3, 3);
    DBCkbObrig_Dem = Controle<DBCheckBox>("DBCkbObrig_Dem", 4, 0, 2);
    DBCkbObrig_Dem->setText(QStringLiteral("Obrigatório no Demissional"));
    DBCkbObrig_Dem->setDataSource(DsPadrao);
    DBCkbObrig_Dem->setDataField(QStringLiteral("Obrig_Dem"));
    // The values are positional and must follow the order in which CodigoPesquisa declares its
    // members. The query ends in an open comparison, to be completed with the code typed in the
    // box.
    Material = CodigoPesquisa{DBEdID_MatBiologico,
                              LbDsc_MatBiologico,
                              LbPesquisarMaterial,
                              QStringLiteral("SELECT Descricao FROM Mat_Biologicos WHERE ID_MatBiologico = "),
                              QStringLiteral("Descricao"),
                              104,
                              QStringLiteral("ID_MatBiologico"),
                              QStringLiteral("Descricao"),
                              FiltroPesquisa{},
                              QStringLiteral("Descrição"),
                              QStringLiteral("Materiais Biológicos")};
    pLigaCodigo(Material);

    PaginaTexto("DBMemoDesc_Comercial", QStringLiteral("Descrição Comercial"), "Desc_Comercial");
    PaginaTexto("DBMemoPreparo", QStringLiteral("Preparo antes da Realização"), "Preparo");
    PaginaTexto("DBMemoObs", QStringLiteral("Observação"), "Obs");
    PaginasValores(QStringLiteral("Valor Custo Médio"));

    // The company's service code: only the stored one until dropped down.
    CdsTab_CodServico = fLista(this, "CdsTab_CodServico");
    pCamposListaCodServico(CdsTab_CodServico);
    // Shared by the service code and default supplier lists. What they change goes to the
    // company's row in CdsProd_Emp, not to the product record that the other fields edit.
    auto* dsProd_Emp = new DataSource(CdsProd_Emp, this);
    Rotulo("LbCodServico", QStringLiteral("Código do Serviço - ISS"), 5, 0, 2);
    LcbCodServico = Controle<DBLookupComboBox>("LcbCodServico", 5, 0, 2);
    LcbCodServico->setDataSource(dsProd_Emp);
    LcbCodServico->setDataField(QStringLiteral("ID_TabCodServico"));
    LcbCodServico->SetListDataSet(CdsTab_CodServico);
    LcbCodServico->SetKeyField(QStringLiteral("ID_TabCodServico"));
    LcbCodServico->SetListField(QStringLiteral("Dsc_Servico"));
    pListaEscolha(LcbCodServico, [this] { pCarregaCodServicosEmpresa(CdsTab_CodServico, fIdEmpresaLogada()); });

    // Fornecedores.
    CdsFornecedores = fLista(this, "CdsFornecedores");
    pAdicionaCampos(*CdsFornecedores, {{"Nome_Fornecedor", FieldType::String, 100, "Nome", true},
                                       {"Fone1", FieldType::String, 11, "Telefone", true},
                                       {"Vlr_Custo", FieldType::Currency, 0, "Valor  Custo", true},
                                       {"Vlr_Venda", FieldType::Currency, 0, "Valor Venda", true}});
    CdsFornecedores->FieldByName(QStringLiteral("Fone1"))->SetEditMask(QStringLiteral("(99)9999-9999;0; "));
    CdsForPadrao = fLista(this, "CdsForPadrao");
    pAdicionaCampos(*CdsForPadrao, {{"ID_ForPadrao", FieldType::Integer, 0, "ID"},
                                    {"Nome_Fornecedor", FieldType::String, 100, "Fornecedor Padrão", true}});
    TbsFornecedores = MakeNamed<QWidget>(PgcProduto, "TbsFornecedores");
    PgcProduto->addTab(TbsFornecedores, QStringLiteral("Fornecedores"));
    auto* gf = new QGridLayout(TbsFornecedores);
    gf->addWidget(MakeLabel(TbsFornecedores, "LbForPadrao", QStringLiteral("Fornecedor Padrão")), 0, 0);
    LcbForPadrao = MakeNamed<DBLookupComboBox>(TbsFornecedores, "LcbForPadrao");
    LcbForPadrao->setDataSource(dsProd_Emp);
    LcbForPadrao->setDataField(QStringLiteral("ID_ForPadrao"));
    LcbForPadrao->SetListDataSet(CdsForPadrao);
    LcbForPadrao->SetKeyField(QStringLiteral("ID_ForPadrao"));
    LcbForPadrao->SetListField(QStringLiteral("Nome_Fornecedor"));
    pListaEscolha(LcbForPadrao, [this] {
        // The laboratories (For_Cfg.Laboratorio 0) among the suppliers.
        pRetornaDataSetServer(CdsForPadrao, kSQLForPadrao
                                                + QStringLiteral(" WHERE Fornecedor = 1 AND ID_Pessoa IN (SELECT ID_Fornecedor"
                                                                 " FROM For_Cfg WHERE ID_Fornecedor = ID_Pessoa AND"
                                                                 " Laboratorio = 0) ORDER BY Nome_Fornecedor"));
    });
    LcbForPadrao->setMinimumWidth(320);
    gf->addWidget(LcbForPadrao, 1, 0);
    DBGridFornecedores = MakeNamed<DBGrid>(TbsFornecedores, "DBGridFornecedores");
    DBGridFornecedores->setDataSource(new DataSource(CdsFornecedores, this));
    DBGridFornecedores->SetReadOnly(true);
    DBGridFornecedores->horizontalHeader()->setStretchLastSection(true);
    gf->addWidget(DBGridFornecedores, 2, 0, 1, 2);
    gf->setColumnStretch(1, 1);
    gf->setRowStretch(2, 1);
    // The suppliers' queries wait for their page to be opened, so records viewed on other pages do
    // not pay for them.
    connect(PgcProduto, &QTabWidget::currentChanged, this, [this] { Guard([this] { PgcProdutoChange(); }); });

    SetDuplicidade(QStringLiteral("Descricao"), QStringLiteral("Descrição já está cadastrado para o código"));
    GradeDados->setColumnStretch(2, 1);
    GradeDados->setRowStretch(13, 1);
    resize(760, 560);
}

void TFrmCadExames::pNovoRegistro()
{
    TFrmCadProduto::pNovoRegistro();
    // 2 is Ambos in CmbSexo, so a new procedure applies to both sexes unless the user narrows it.
    // It is set after the base class has given its own defaults.
    Cadastro()->FieldByName(QStringLiteral("Sexo"))->SetAsInteger(2);
}

void TFrmCadExames::pRegistroMostrado()
{
    CursorEspera espera;
    // The base class goes first, because the steps below read the company's row through
    // IdCodServico, which yields -1 while that row is not open.
    TFrmCadProduto::pRegistroMostrado();
    pMostraCodigo(Material);
    pMostraProcedimento();
    DBCkbObrig_Dem->setEnabled(DM1->CdsUsuConn->FieldByName(QStringLiteral("Tipo_Usuario"))->AsInteger() == 1);
    // Keeps the AMB code as loaded. pValidaRegistro compares with it, so a repeated code the user
    // accepted before is not asked about again while it stays unchanged.
    m_amb = Cadastro()->FieldByName(QStringLiteral("Cod_AMB"))->AsString();
    pCarregaCodServico(CdsTab_CodServico, IdCodServico());
}

// Gives -1 when the company's row is closed, lacks the column or has no code set, so callers need
// not test these cases apart.
int TFrmCadExames::IdCodServico() const
{
    const Field* f = CdsProd_Emp->Active() ? CdsProd_Emp->FindField(QStringLiteral("ID_TabCodServico")) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : -1;
}

void TFrmCadExames::PgcProdutoChange()
{
    if (PgcProduto->currentWidget() != TbsFornecedores)
        return;
    CursorEspera espera;
    const Field* id = Cadastro()->FieldByName(QStringLiteral("ID_Produto"));
    // Only a saved product is asked for its suppliers, and an open list is not read again when the
    // user switches back to this page.
    if (Gravado() && !id->IsNull() && !CdsFornecedores->Active()) {
        pRetornaDataSetServer(CdsFornecedores,
                              QStringLiteral("SELECT F.Nome AS Nome_Fornecedor, F.Fone1, FP.Vlr_Custo, FP.Vlr_Venda"
                                             " FROM For_Produtos FP INNER JOIN Pessoas F ON FP.ID_Fornecedor = F.ID_Pessoa"
                                             " WHERE FP.ID_Produto = %1")
                                  .arg(id->AsInteger()));
        DBGridFornecedores->SetColumns({QStringLiteral("Nome_Fornecedor"), QStringLiteral("Fone1"),
                                        QStringLiteral("Vlr_Custo"), QStringLiteral("Vlr_Venda")});
    }
    // Starts the list with the stored supplier alone: with 57 the condition is ID_Pessoa = 57.
    // With none, the query returns one blank row whose casts give the two columns the same names
    // and usable types, so the combo box has a valid list before the drop-down loads the
    // laboratories.
    if (!CdsForPadrao->Active()) {
        const Field* padrao = CdsProd_Emp->Active() ? CdsProd_Emp->FindField(QStringLiteral("ID_ForPadrao")) : nullptr;
        const int fornecedor = padrao && !padrao->IsNull() ? padrao->AsInteger() : 0;
        pRetornaDataSetServer(CdsForPadrao, fornecedor > 0
                                                ? kSQLForPadrao + QStringLiteral(" WHERE ID_Pessoa = %1").arg(fornecedor)
                                                : QStringLiteral("SELECT CAST(NULL AS integer) AS ID_ForPadrao,"
                                                                 " CAST('' AS varchar(100)) AS Nome_Fornecedor"));
    }
}

void TFrmCadExames::pMostraProcedimento()
{
    const QString codigo = Cadastro()->FieldByName(QStringLiteral("procRealizado"))->AsString().trimmed();
    // Signals stay blocked while the box is refilled, so showing a record is not taken for a
    // choice by the user.
    const QSignalBlocker bloqueio(CmbProcedimento);
    CmbProcedimento->clear();
    if (codigo.isEmpty())
        return;
    // A stored code of four digits makes the search look it up as a code, and the first result is
    // then selected. A code that finds nothing leaves the box without a selection.
    pPesquisaProcedimento(codigo);
    CmbProcedimento->setCurrentIndex(CmbProcedimento->count() > 0 ? 0 : -1);
}

// Exactly four digits search by code; anything else searches by part of the description and needs
// three characters. So 1234 goes to Codigo, 123 becomes %123% in Descricao, and ab returns at once
// with the previous results kept. The parameter not in use gets an empty string, so no value
// remains from the last search.
void TFrmCadExames::pPesquisaProcedimento(const QString& sTexto)
{
    const QString texto = sTexto.trimmed();
    const bool codigo = texto.size() == 4 && std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.isDigit(); });
    if (!codigo && texto.size() < 3)
        return;
    CdsProcedimentos->Close();
    if (CdsProcedimentos->params().isEmpty())
        CdsProcedimentos->FetchParams();
    CdsProcedimentos->params().ParamByName(QStringLiteral("Codigo")).value = codigo ? texto : QString();
    CdsProcedimentos->params().ParamByName(QStringLiteral("Descricao")).value =
        codigo ? QString() : QStringLiteral("%") + texto + QStringLiteral("%");
    CdsProcedimentos->Open();
    const QSignalBlocker bloqueio(CmbProcedimento);
    // clear() also wipes the edit line, and the first item added to an empty box becomes the
    // current one. The typed text is therefore saved here, the selection undone after filling, and
    // the text put back last, so the user can go on typing.
    const QString digitado = CmbProcedimento->currentText();
    CmbProcedimento->clear();
    for (CdsProcedimentos->First(); !CdsProcedimentos->Eof(); CdsProcedimentos->Next())
        CmbProcedimento->addItem(CdsProcedimentos->FieldByName(QStringLiteral("procRealizado"))->AsString()
                                     + QStringLiteral(" - ")
                                     + CdsProcedimentos->FieldByName(QStringLiteral("Descricao"))->AsString(),
                                 CdsProcedimentos->FieldByName(QStringLiteral("procRealizado"))->AsString());
    CmbProcedimento->setCurrentIndex(-1);
    CmbProcedimento->setEditText(digitado);
}

void TFrmCadExames::pEscolheProcedimento(int iIndice)
{
    if (iIndice < 0 || iIndice >= CmbProcedimento->count())
        return;
    ClientDataSet* ds = Cadastro();
    if (!ds->IsEditing())
        ds->Edit();
    // The item's data holds the bare code, while its text reads code, dash, description; taking
    // the text would store the description too.
    ds->FieldByName(QStringLiteral("procRealizado"))->SetAsString(CmbProcedimento->itemData(iIndice).toString());
}

void TFrmCadExames::pValidaRegistro()
{
    ClientDataSet* ds = Cadastro();
    // The audiometry's and the visual acuity's codes are one product's each.
    const QString proc = ds->FieldByName(QStringLiteral("procRealizado"))->AsString().trimmed();
    // Looks for another product with the same code, leaving out the product itself by its id, or
    // by -1 when it has none yet. The lowest id found is named in the message and the save is
    // stopped.
    if (fProcedimentoExclusivo(proc)) {
        ClientDataSet outro;
        pRetornaDataSetServer(&outro,
                              QStringLiteral("SELECT ID_Produto, Descricao FROM Produtos WHERE trim(procRealizado) = :Proc"
                                             " AND ID_Produto <> :ID ORDER BY ID_Produto LIMIT 1"),
                              {{QStringLiteral("Proc"), proc}, {QStringLiteral("ID"), fInteiroCampo(ds, "ID_Produto", -1)}});
        if (!outro.IsEmpty())
            MsgBoxAbort(fMsgProcedimentoExclusivo(proc, outro.FieldByName(QStringLiteral("ID_Produto"))->AsInteger(),
                                                  outro.FieldByName(QStringLiteral("Descricao"))->AsString()));
    }
    // An AMB code another product has: the user confirms keeping it.
    const QString amb = ds->FieldByName(QStringLiteral("Cod_AMB"))->AsString();
    // A blank or unchanged AMB code ends the validation here, as does a code no other product has
    // just below. A new check that must always run belongs above this line.
    if (amb.trimmed().isEmpty() || amb == m_amb)
        return;
    const QString outro = fExisteCadastro(ds, QStringLiteral("Cod_AMB"), amb, QStringLiteral("Descricao"), QString());
    if (outro.isEmpty())
        return;
    // The code is stored without punctuation and is formatted for the question alone: 12345678 is
    // shown as 12.34.567-8.
    const QString mostrado = EditMask(QStringLiteral("99.99.999-9;0; ")).formatText(amb);
    if (!Confirma(QStringLiteral("Informamos que este código AMB ") + mostrado
                  + QStringLiteral(" já consta no Sistema. Confima a gravação deste exame com esse mesmo código AMB?")))
        Abort();
}

void TFrmCadExames::FormClose()
{
    TFrmCadProduto::FormClose();
    CdsProcedimentos->Close();
    // Closing matters for the next use: PgcProdutoChange loads the supplier lists only when it
    // finds them closed.
    for (ClientDataSet* l : {CdsFornecedores, CdsForPadrao, CdsTab_CodServico})
        l->Close();
}

} // namespace vemo

#include "moc_UCadExames.cpp"

/*
 * Edits a piece of measuring equipment and, beside it, the list of its calibration dates. The
 * history is a dataset of its own, reopened for the equipment whenever a record is shown and
 * registered with the base form as a detail, so that its rows are saved with the main record.
 * Hooks on that dataset check the edit right before a change and refresh the delete button after a
 * post. The two buttons post a pending row before they add or delete. RegistraCampos supplies the
 * fields of the main dataset and needs no form instance.
 */
#include "UCadEquipamentos.h"

#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoesForm.h"
#include "core/UPermissao.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

namespace {

// Changing the history is changing the equipment: the edit right of module 11.
void pDireitoHistorico(ClientDataSet&)
{
    fPermissao(1, 11, 0, nivModulo, opAlterar, true, true);
}

} // namespace

TFrmCadEquipamentos::TFrmCadEquipamentos(QWidget* parent) : TFrmCadastro(11, parent)
{
    setObjectName(QStringLiteral("FrmCadEquipamentos"));
    SetCaption(QStringLiteral("Equipamentos"));
    DBEdDescricao = Campo<DBEdit>("LbDescricao", QStringLiteral("Descrição"), "DBEdDescricao", "Descricao", 0, 1, 2);
    CmbTipo_Equipamento = Campo<DBIndexComboBox>("LbTipo_Equipamento", QStringLiteral("Tipo"), "CmbTipo_Equipamento",
                                                 "Tipo_Equipamento", 0, 3);
    // The position of an item is the value kept in Tipo_Equipamento: 0 is Audiômetro, the default
    // set by pNovoRegistro, and 1 is Avaliação. Reordering the items would change the meaning of
    // stored records.
    CmbTipo_Equipamento->addItems({QStringLiteral("Audiômetro"), QStringLiteral("Avaliação")});
    DBEdFabricante = Campo<DBEdit>("LbFabricante", QStringLiteral("Fabricante / Marca"), "DBEdFabricante",
                                   "Fabricante", 1, 0, 2);
    DBEdModelo = Campo<DBEdit>("LbModelo", QStringLiteral("Modelo"), "DBEdModelo", "Modelo", 1, 2);
    DBEdNro_Serie = Campo<DBEdit>("LbNro_Serie", QStringLiteral("Número de Série"), "DBEdNro_Serie", "Nro_Serie", 1, 3);
    DtpDta_Fabricacao = Campo<DBDataPicker>("LbDta_Fabricacao", QStringLiteral("Data Fabricação"),
                                            "DtpDta_Fabricacao", "Dta_Fabricacao", 2, 0);
    DtpDta_Afericao = Campo<DBDataPicker>("LbDta_Afericao", QStringLiteral("Data Última Aferição"), "DtpDta_Afericao",
                                          "Dta_Afericao", 2, 1);
    DtpDta_Validade = Campo<DBDataPicker>("LbDta_Validade", QStringLiteral("Data Validade"), "DtpDta_Validade",
                                          "Dta_Validade", 2, 2);
    DBCkbStatus = CampoStatus(2, 3);
    DBMemoObs = Campo<DBMemo>("LbObs", QStringLiteral("Especificações Adicionais"), "DBMemoObs", "Obs", 3, 0, 2);

    // The calibration history.
    CdsEquip_Afericoes = new ClientDataSet(this);
    CdsEquip_Afericoes->setObjectName(QStringLiteral("CdsEquip_Afericoes"));
    CdsEquip_Afericoes->SetProviderName(QStringLiteral("DspEquip_Afericoes"));
    CdsEquip_Afericoes->SetRemoteServer(DM1->DMEquipamentos);
    pAdicionaCampos(*CdsEquip_Afericoes, {{"ID_Equipamento", FieldType::SmallInt, 0, "Equipamento"},
                                          {"Dta_Afericao", FieldType::Date, 0, "Aferição", true, false, true}});
    pCampoData(*CdsEquip_Afericoes, "Dta_Afericao");
    // The right is checked on the dataset rather than in the buttons, so a row typed or changed
    // straight in the grid passes the same check as one added with the button.
    CdsEquip_Afericoes->BeforeInsert = pDireitoHistorico;
    CdsEquip_Afericoes->BeforeEdit = pDireitoHistorico;
    CdsEquip_Afericoes->BeforeDelete = pDireitoHistorico;
    // A first row can be posted from the grid without a button being clicked; this hook is what
    // enables the delete button then.
    CdsEquip_Afericoes->AfterPost = [this](ClientDataSet&) { pHabExcluir(); };
    DsEquip_Afericoes = new DataSource(CdsEquip_Afericoes, this);
    DsEquip_Afericoes->setObjectName(QStringLiteral("DsEquip_Afericoes"));

    GbAfericoes = Controle<QGroupBox>("GbAfericoes", 3, 2, 2);
    GbAfericoes->setTitle(QStringLiteral("Histórico Aferições"));
    DBGridAfericoes = MakeNamed<DBGrid>(GbAfericoes, "DBGridAfericoes");
    DBGridAfericoes->setDataSource(DsEquip_Afericoes);
    DBGridAfericoes->SetMultiSelect(true);
    DBGridAfericoes->horizontalHeader()->setStretchLastSection(true);
    pCtrlASelecionaTodos(DBGridAfericoes);
    BtnIncluir = MakeButton(GbAfericoes, "BtnIncluir", QStringLiteral("&Incluir"));
    BtnExcluir = MakeButton(GbAfericoes, "BtnExcluir", QStringLiteral("&Excluir"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnIncluir);
    botoes->addWidget(BtnExcluir);
    auto* historico = new QVBoxLayout(GbAfericoes);
    historico->addWidget(DBGridAfericoes, 1);
    historico->addLayout(botoes);
    ConnectGuarded(BtnIncluir, &QPushButton::clicked, this, [this] { BtnIncluirClick(); });
    ConnectGuarded(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });

    GradeDados->setColumnStretch(1, 1);
    GradeDados->setColumnStretch(2, 1);
    GradeDados->setRowStretch(7, 1);

    SetDuplicidade(QStringLiteral("Descricao"), QStringLiteral("Descrição já está cadastrado com o código"));
    AdicionaUnicoSeAlterado(QStringLiteral("Nro_Serie"), QStringLiteral("Descricao"),
                            QStringLiteral("Número de Série já está cadastrado para o equipamento"));
    // The second argument names the column that ties a history row to its equipment, the same one
    // BtnIncluirClick fills in.
    AdicionaDetalhe(CdsEquip_Afericoes, QStringLiteral("ID_Equipamento"));
    resize(760, 460);
}

void TFrmCadEquipamentos::pNovoRegistro()
{
    Cadastro()->FieldByName(QStringLiteral("Tipo_Equipamento"))->SetAsInteger(0);
}

// Loads the history of the record now shown. The parameters are fetched from the server only while
// the dataset has none, so later records just change the value and reopen.
void TFrmCadEquipamentos::pRegistroMostrado()
{
    const Field* id = Cadastro()->FieldByName(QStringLiteral("ID_Equipamento"));
    CdsEquip_Afericoes->Close();
    if (CdsEquip_Afericoes->params().isEmpty())
        CdsEquip_Afericoes->FetchParams();
    // An equipment without an id asks for -1. The history is still opened, which BtnIncluirClick
    // needs in order to append rows before the equipment is saved.
    CdsEquip_Afericoes->params()[0].value = id->IsNull() ? -1 : id->AsInteger();
    CdsEquip_Afericoes->Open();
    DBGridAfericoes->SetColumns({QStringLiteral("Dta_Afericao")});
    pHabExcluir();
}

void TFrmCadEquipamentos::pRegistroGravado()
{
    pHabExcluir();
}

void TFrmCadEquipamentos::pHabExcluir()
{
    // Active comes first because this also runs from hooks and buttons, and a closed dataset must
    // not be asked whether it is empty.
    BtnExcluir->setEnabled(CdsEquip_Afericoes->Active() && !CdsEquip_Afericoes->IsEmpty());
}

void TFrmCadEquipamentos::BtnIncluirClick()
{
    ClientDataSet* historico = CdsEquip_Afericoes;
    // A row still being edited is posted first, so that clicking the button twice in a row keeps
    // the first date as a row of its own.
    if (historico->IsEditing())
        historico->Post();
    historico->Append();
    historico->FieldByName(QStringLiteral("ID_Equipamento"))
        ->SetValue(Cadastro()->FieldByName(QStringLiteral("ID_Equipamento"))->Value());
    // The history starts from the equipment's last calibration.
    if (const Field* ultima = Cadastro()->FieldByName(QStringLiteral("Dta_Afericao")); !ultima->IsNull())
        historico->FieldByName(QStringLiteral("Dta_Afericao"))->SetValue(ultima->Value());
    // The new row is left in insert state with the suggested date, for the user to correct in the
    // grid. It is posted later, by the grid or by the next click on either button.
    DBGridAfericoes->setFocus();
    pHabExcluir();
}

void TFrmCadEquipamentos::BtnExcluirClick()
{
    ClientDataSet* historico = CdsEquip_Afericoes;
    // Posting turns a half-entered row into an ordinary one, so the deletion works on settled rows
    // and the selection can include it.
    if (historico->IsEditing())
        historico->Post();
    // The history of an equipment not saved yet is saved with it.
    pExcluiSelecionados(historico, DBGridAfericoes, Gravado());
    pHabExcluir();
}

// Registers a function that fills any dataset handed to it, under the name CdsEquipamentos. The
// names must match those the constructor binds its controls to, such as Dta_Validade, and the
// three dates share the date setup of pCampoData.
void TFrmCadEquipamentos::RegistraCampos()
{
    RegistraCamposModulo(QStringLiteral("CdsEquipamentos"), [](ClientDataSet& ds) {
        pAdicionaCampos(ds, {
                                {"ID_Equipamento", FieldType::SmallInt, 0, "ID", true, true},
                                {"Descricao", FieldType::String, 50, "Descrição", true, true},
                                {"Tipo_Equipamento", FieldType::SmallInt, 0, "Tipo"},
                                {"Fabricante", FieldType::String, 50, "Fabricante / Marca", true, true},
                                {"Modelo", FieldType::String, 40, "Modelo", true, true},
                                {"Nro_Serie", FieldType::String, 15, "Nº Série", true, true},
                                {"Dta_Fabricacao", FieldType::Date, 0, "Fabricação"},
                                {"Dta_Afericao", FieldType::Date, 0, "Aferição", true},
                                {"Dta_Validade", FieldType::Date, 0, "Validade", true},
                                {"Obs", FieldType::Memo, 0, "Especificações Adicionais"},
                            });
        for (const char* campo : {"Dta_Fabricacao", "Dta_Afericao", "Dta_Validade"})
            pCampoData(ds, campo);
        pCamposAuditoria(ds);
    });
}

} // namespace vemo

#include "moc_UCadEquipamentos.cpp"

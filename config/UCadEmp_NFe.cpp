#include "UCadEmp_NFe.h"

#include "core/UCamposModulos.h"
#include "core/UDM1.h"
#include "core/UFuncoesForm.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

TFrmCadEmp_NFe::TFrmCadEmp_NFe(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmCadEmp_NFe"));
    SetCaption(QStringLiteral("Configurações NF-e"));
    CdsEmp_NFE = new ClientDataSet(this);
    CdsEmp_NFE->setObjectName(QStringLiteral("CdsEmp_NFE"));
    CdsEmp_NFE->SetProviderName(QStringLiteral("DspEmp_NFE"));
    CdsEmp_NFE->SetRemoteServer(DM1->DMEmpresas);
    pAdicionaCampos(*CdsEmp_NFE, {{"ID_Empresa", FieldType::Integer, 0, "Empresa", false, false, true},
                                  {"App_NFe", FieldType::SmallInt, 0, "Tipo Aplicação"},
                                  {"Tipo_Geracao", FieldType::SmallInt, 0, "Geração por"},
                                  {"Tipo_Arquivo", FieldType::SmallInt, 0, "Tipo do Arquivo"},
                                  {"Web_Service", FieldType::String, 150, "Servidor"},
                                  {"Login_NFe", FieldType::String, 50, "Usuário"},
                                  {"Senha_NFe", FieldType::String, 30, "Senha"},
                                  {"Email_Auto", FieldType::SmallInt, 0, "Enviar E-mail"},
                                  {"Cod_LoteRPS", FieldType::Integer, 0, "Número de Lote"},
                                  {"Qtde_Max_NFe", FieldType::SmallInt, 0, "Quantidade Máxima de NF-e por Lote"}});
    DsEmp_NFE = new DataSource(CdsEmp_NFE, this);

    auto* dados = new QWidget(this);
    auto* g = new QGridLayout(dados);
    auto rotulo = [&](const char* nome, const QString& texto, int linha, int coluna, int colunas = 1) {
        g->addWidget(MakeLabel(dados, nome, texto), linha, coluna, 1, colunas);
    };
    auto edit = [&](const char* nome, const char* campo, int linha, int coluna, int colunas = 1) {
        auto* e = MakeNamed<DBEdit>(dados, nome);
        e->setDataSource(DsEmp_NFE);
        e->setDataField(QString::fromLatin1(campo));
        g->addWidget(e, linha, coluna, 1, colunas);
        return e;
    };
    auto grupo = [&](const char* nome, const QString& titulo, const char* campo, const QStringList& itens, int linha,
                     int coluna) {
        auto* r = MakeNamed<DBRadioGroup>(dados, nome);
        r->setTitle(titulo);
        QStringList valores;
        for (int i = 0; i < itens.size(); ++i)
            valores << QString::number(i);
        r->SetItems(itens, valores);
        r->setDataSource(DsEmp_NFE);
        r->setDataField(QString::fromLatin1(campo));
        g->addWidget(r, linha, coluna);
        return r;
    };
    rotulo("LbMunicipio", QStringLiteral("Município"), 0, 0, 3);
    EdMunicipio = MakeNamed<QLineEdit>(dados, "EdMunicipio");
    EdMunicipio->setReadOnly(true);
    g->addWidget(EdMunicipio, 1, 0, 1, 3);
    DBRgpApp_NFe = grupo("DBRgpApp_NFe", QStringLiteral("Tipo Aplicação"), "App_NFe",
                         {QStringLiteral("Pacote"), QStringLiteral("Web")}, 2, 0);
    DBRgpTipo_Geracao = grupo("DBRgpTipo_Geracao", QStringLiteral("Geração por"), "Tipo_Geracao",
                              {QStringLiteral("Web Service"), QStringLiteral("Arquivo RPS")}, 2, 1);
    DBRgpTipo_Arquivo = grupo("DBRgpTipo_Arquivo", QStringLiteral("Tipo do Arquivo"), "Tipo_Arquivo",
                              {QStringLiteral("Texto"), QStringLiteral("XML"), QStringLiteral("CSV (Excel)")}, 2, 2);
    rotulo("LbWeb_Service", QStringLiteral("Servidor"), 3, 0, 3);
    DBEdWeb_Service = edit("DBEdWeb_Service", "Web_Service", 4, 0, 3);
    rotulo("LbLogin_NFe", QStringLiteral("Usuário"), 5, 0);
    rotulo("LbSenha_NFe", QStringLiteral("Senha"), 5, 1);
    DBEdLogin_NFe = edit("DBEdLogin_NFe", "Login_NFe", 6, 0);
    DBEdSenha_NFe = edit("DBEdSenha_NFe", "Senha_NFe", 6, 1);
    DBEdSenha_NFe->setEchoMode(QLineEdit::Password);
    CkbMostrar = MakeNamed<QCheckBox>(dados, "CkbMostrar");
    CkbMostrar->setText(QStringLiteral("Mostrar Caracteres"));
    g->addWidget(CkbMostrar, 6, 2);
    DBCkbEmail_Auto = MakeNamed<DBCheckBox>(dados, "DBCkbEmail_Auto");
    DBCkbEmail_Auto->setText(
        QStringLiteral("Enviar E-mail Automaticamente após o Processamento das Notas Ficais Eletrônicas"));
    DBCkbEmail_Auto->setDataSource(DsEmp_NFE);
    DBCkbEmail_Auto->setDataField(QStringLiteral("Email_Auto"));
    g->addWidget(DBCkbEmail_Auto, 7, 0, 1, 3);
    rotulo("LbCod_LoteRPS", QStringLiteral("Número de Lote"), 8, 0);
    rotulo("LbQtde_Max_NFe", QStringLiteral("Quantidade Máxima de NF-e por Lote"), 8, 1);
    DBEdCod_LoteRPS = edit("DBEdCod_LoteRPS", "Cod_LoteRPS", 9, 0);
    DBEdQtde_Max_NFe = edit("DBEdQtde_Max_NFe", "Qtde_Max_NFe", 9, 1);

    Painel = fPainelCadastro(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dados, 1);
    layout->addWidget(Painel.Panel);
    for (QPushButton* b : {Painel.BtnOk, Painel.BtnCancelar})
        ConnectGuarded(b, &QPushButton::clicked, this, [this, b] { BtnOkClick(b); });
    connect(CdsEmp_NFE, &ClientDataSet::rowChanged, this, [this] { pHabilita(); });
    connect(CkbMostrar, &QCheckBox::toggled, this, [this](bool b) {
        DBEdSenha_NFe->setEchoMode(b ? QLineEdit::Normal : QLineEdit::Password);
    });
    resize(620, 420);
}

void TFrmCadEmp_NFe::FormShow()
{
    CursorEspera espera;
    const ClientDataSet* empresas = DM1->CdsEmpresas;
    const int id = empresas->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger();
    CdsEmp_NFE->Close();
    if (CdsEmp_NFE->params().isEmpty())
        CdsEmp_NFE->FetchParams();
    CdsEmp_NFE->params()[0].value = id;
    CdsEmp_NFE->Open();
    if (CdsEmp_NFE->IsEmpty()) {
        CdsEmp_NFE->Append();
        CdsEmp_NFE->FieldByName(QStringLiteral("ID_Empresa"))->SetAsInteger(id);
        CdsEmp_NFE->FieldByName(QStringLiteral("App_NFe"))->SetAsInteger(0);
        CdsEmp_NFE->FieldByName(QStringLiteral("Tipo_Geracao"))->SetAsInteger(1);
        CdsEmp_NFE->FieldByName(QStringLiteral("Tipo_Arquivo"))->SetAsInteger(0);
        CdsEmp_NFE->FieldByName(QStringLiteral("Email_Auto"))->SetAsInteger(1);
    }
    pHabilita();
}

void TFrmCadEmp_NFe::pHabilita()
{
    // (a row just appended counts only once it is posted)
    if (!CdsEmp_NFE->Active() || (CdsEmp_NFE->IsEmpty() && !CdsEmp_NFE->IsEditing()))
        return;
    const bool webService = CdsEmp_NFE->FieldByName(QStringLiteral("Tipo_Geracao"))->AsInteger() == 0;
    DBCkbEmail_Auto->setEnabled(webService);
    for (DBEdit* e : {DBEdWeb_Service, DBEdLogin_NFe, DBEdSenha_NFe})
        pHabDBEdit(e, webService);
    CkbMostrar->setEnabled(webService);
    DBRgpTipo_Arquivo->setEnabled(!webService);
}

void TFrmCadEmp_NFe::BtnOkClick(QPushButton* Sender)
{
    if (Sender == Painel.BtnCancelar) {
        done(mrCancel);
        return;
    }
    if (CdsEmp_NFE->IsEditing()) {
        pValidaCamposObrigatorios(CdsEmp_NFE);
        CdsEmp_NFE->Post();
    }
    pAplicaJuntos({CdsEmp_NFE});
    done(mrOk);
}

bool TFrmCadEmp_NFe::FormCloseQuery()
{
    if (CdsEmp_NFE->Active() && (CdsEmp_NFE->IsEditing() || CdsEmp_NFE->ChangeCount() > 0))
        return fVerificaAlteracoes(CdsEmp_NFE, false);
    return true;
}

void TFrmCadEmp_NFe::FormClose()
{
    if (!CdsEmp_NFE->Active())
        return;
    if (CdsEmp_NFE->IsEditing())
        CdsEmp_NFE->Cancel();
    CdsEmp_NFE->CancelUpdates();
    CdsEmp_NFE->Close();
}

} // namespace vemo

#include "moc_UCadEmp_NFe.cpp"

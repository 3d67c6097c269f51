#include "UVemo_Perfis.h"

#include "UControle_Acesso.h"

#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UServerClasses.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Widgets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vemo {

TFrmVemo_Perfis::TFrmVemo_Perfis(QWidget* parent) : TFrmCadastro(202, parent)
{
    setObjectName(QStringLiteral("FrmVemo_Perfis"));
    SetCaption(QStringLiteral("Perfis de Usuários"));
    DBEdDescricao = Campo<DBEdit>("LbDescricao", QStringLiteral("Descrição"), "DBEdDescricao", "Descricao", 0, 1, 2);
    DBCkbStatus = CampoStatus(0, 3);
    DBMemoObs = Campo<DBMemo>("LbObs", QStringLiteral("Observação"), "DBMemoObs", "Obs", 1, 0, 4);
    BtnControle_Acesso = Controle<QPushButton>("BtnControle_Acesso", 2, 0, 2);
    BtnControle_Acesso->setText(QStringLiteral("Controle de Acesso"));

    CdsVemo_PerfUsuarios = new ClientDataSet(this);
    CdsVemo_PerfUsuarios->setObjectName(QStringLiteral("CdsVemo_PerfUsuarios"));
    DsVemo_PerfUsuarios = new DataSource(CdsVemo_PerfUsuarios, this);
    GbUsuarios = Controle<QGroupBox>("GbUsuarios", 3, 0, 4);
    GbUsuarios->setTitle(QStringLiteral("   ●  Lista de Usuários"));
    DBGridUsuarios = MakeNamed<DBGrid>(GbUsuarios, "DBGridUsuarios");
    DBGridUsuarios->setDataSource(DsVemo_PerfUsuarios);
    DBGridUsuarios->SetMultiSelect(true);
    DBGridUsuarios->horizontalHeader()->setStretchLastSection(true);
    pCtrlASelecionaTodos(DBGridUsuarios);
    BtnIncluir = MakeButton(GbUsuarios, "BtnIncluir", QStringLiteral("&Incluir"));
    BtnExcluir = MakeButton(GbUsuarios, "BtnExcluir", QStringLiteral("&Excluir"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnIncluir);
    botoes->addWidget(BtnExcluir);
    auto* lista = new QVBoxLayout(GbUsuarios);
    lista->addWidget(DBGridUsuarios, 1);
    lista->addLayout(botoes);

    ConnectGuarded(BtnControle_Acesso, &QPushButton::clicked, this, [this] { BtnControle_AcessoClick(); });
    ConnectGuarded(BtnIncluir, &QPushButton::clicked, this, [this] { BtnIncluirClick(); });
    ConnectGuarded(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });

    GradeDados->setColumnStretch(1, 1);
    GradeDados->setColumnStretch(2, 1);
    GradeDados->setRowStretch(7, 1);
    SetDuplicidade(QStringLiteral("Descricao"), QStringLiteral("Descrição já está cadastrado para o código"));
    resize(640, 520);
}

int TFrmVemo_Perfis::idPerfil() const
{
    const Field* id = Cadastro()->FieldByName(QStringLiteral("ID_Perfil"));
    return id->IsNull() ? -1 : id->AsInteger();
}

void TFrmVemo_Perfis::pRegistroMostrado()
{
    m_status = Cadastro()->FieldByName(QStringLiteral("Status"))->AsInteger();
    pCarregaUsuarios();
}

void TFrmVemo_Perfis::pRegistroGravado()
{
    pCarregaUsuarios();
}

void TFrmVemo_Perfis::pCarregaUsuarios()
{
    pCarregaMembrosAcesso(CdsVemo_PerfUsuarios, DBGridUsuarios, idPerfil(), true);
    pHabilita();
}

// A new profile gets members and rights once it is saved; members are a
// supervisor's to change.
void TFrmVemo_Perfis::pHabilita()
{
    BtnControle_Acesso->setEnabled(Gravado());
    BtnIncluir->setEnabled(Gravado() && fSupervisorLogado());
    BtnExcluir->setEnabled(BtnIncluir->isEnabled() && !CdsVemo_PerfUsuarios->IsEmpty());
}

void TFrmVemo_Perfis::BtnControle_AcessoClick()
{
    if (AbreControleAcesso(this, idPerfil(), true) == mrOk)
        pCarregaUsuarios();
}

void TFrmVemo_Perfis::BtnIncluirClick()
{
    const auto depois = qScopeGuard([this] { pHabilita(); });
    pIncluiMembrosAcesso(CdsVemo_PerfUsuarios, DBGridUsuarios, idPerfil(), true);
}

void TFrmVemo_Perfis::BtnExcluirClick()
{
    const auto depois = qScopeGuard([this] { pHabilita(); });
    pExcluiMembrosAcesso(CdsVemo_PerfUsuarios, DBGridUsuarios, idPerfil(), true);
}

void TFrmVemo_Perfis::done(int result)
{
    m_fecha = result;
    TFrmCadastro::done(result);
}

void TFrmVemo_Perfis::FormClose()
{
    // A confirmed profile may change the logged user's rights: the next
    // check reads them again.
    if (m_fecha == mrOk) {
        // The activation is not written with the row (clients cannot
        // write it): the server method changes it.
        const int status = Cadastro()->FieldByName(QStringLiteral("Status"))->AsInteger();
        if (status != m_status && Gravado()) {
            TDMUsuariosClient proxy(DM1->SQLConn);
            proxy.fStatus_Perfil(idPerfil(), qint16(status));
        }
        for (ClientDataSet* cache : {DM1->CdsUsu_Menus, DM1->CdsUsu_Modulos, DM1->CdsUsu_Recursos})
            cache->SetTag(0);
    }
    TFrmCadastro::FormClose();
    CdsVemo_PerfUsuarios->Close();
}

} // namespace vemo

#include "moc_UVemo_Perfis.cpp"

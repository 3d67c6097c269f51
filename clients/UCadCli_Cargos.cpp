/*
 * Edits the job positions of one client and refuses a description or code that the server already
 * finds for that client. A new record takes its client from whichever client form is open. Showing
 * a record remembers its description and code and decides whether the code is required; validation
 * compares against those remembered values, so the server is asked only about what changed.
 * RegistraCampos supplies the field definitions of CdsCli_Cargos.
 */
#include "UCadCli_Cargos.h"

#include "UCliListasRegras.h"
#include "UCliServidor.h"

#include "core/UCamposModulos.h"
#include "core/UDM1.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Messages.h"

namespace vemo {

// The client record wins when both forms are open. With neither open the result is 0, and
// pNovoRegistro writes that 0 into ID_Cliente.
int fClienteCadastroAberto()
{
    if (DM1->fFormAberto(QStringLiteral("FrmCadClientes")))
        return DM1->CdsClientes->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger();
    if (DM1->fFormAberto(QStringLiteral("FrmCadCli_Parceiros")))
        return DM1->CdsPar_Clientes->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger();
    return 0;
}

TFrmCadCli_Cargos::TFrmCadCli_Cargos(QWidget* parent) : TFrmCadastro(16, parent)
{
    setObjectName(QStringLiteral("FrmCadCli_Cargos"));
    SetCaption(QStringLiteral("Cargos"));
    DBEdDescricao = Campo<DBEdit>("LbDescricao", QStringLiteral("Descrição"), "DBEdDescricao", "Descricao", 0, 1, 3);
    DBEdCod_Cargo = Campo<DBEdit>("LbCod_Cargo", QStringLiteral("Código"), "DBEdCod_Cargo", "Cod_Cargo", 1, 0);
    LbCod_CargoObrig = MakeLabel(PanelDados, "LbCod_CargoObrig", QStringLiteral("*"));
    LbCod_CargoObrig->setStyleSheet(QStringLiteral("color: red"));
    GradeDados->addWidget(LbCod_CargoObrig, 2, 0, Qt::AlignRight | Qt::AlignTop);
    auto* obrigDescricao = MakeLabel(PanelDados, "LbDescricaoObrig", QStringLiteral("*"));
    obrigDescricao->setStyleSheet(QStringLiteral("color: red"));
    GradeDados->addWidget(obrigDescricao, 0, 3, Qt::AlignRight | Qt::AlignTop);
    DBCkbStatus = CampoStatus(1, 3);
    GradeDados->setColumnStretch(1, 1);
    GradeDados->setRowStretch(4, 1);
    resize(600, 200);
}

void TFrmCadCli_Cargos::pNovoRegistro()
{
    Cadastro()->FieldByName(QStringLiteral("ID_Cliente"))->SetAsInteger(fClienteCadastroAberto());
}

void TFrmCadCli_Cargos::pRegistroMostrado()
{
    ClientDataSet* ds = Cadastro();
    m_descricao = clients::fChaveNome(ds->FieldByName(QStringLiteral("Descricao"))->AsString());
    m_codigo = ds->FieldByName(QStringLiteral("Cod_Cargo"))->AsString();
    const int cliente = ds->FieldByName(QStringLiteral("ID_Cliente"))->AsInteger();
    // Has to come before the eSocial test, which reads the setting from CdsCli_Cfg and so needs
    // the configuration of this record's client there.
    pSetCli_Cfg(cliente);
    const bool obrigatorio =
        clients::feSocialAtivo(QStringLiteral("0"), DM1->CdsCli_Cfg->FieldByName(QStringLiteral("eSocial"))->Value());
    // The required flag belongs to the field, not to the record, so it is set both ways each time:
    // true for a client with eSocial, back to false for the next one without it. The asterisk
    // follows the same value.
    ds->FieldByName(QStringLiteral("Cod_Cargo"))->SetRequired(obrigatorio);
    LbCod_CargoObrig->setVisible(obrigatorio);
}

void TFrmCadCli_Cargos::pValidaRegistro()
{
    ClientDataSet* ds = Cadastro();
    const int cliente = ds->FieldByName(QStringLiteral("ID_Cliente"))->AsInteger();
    const QString descricao = ds->FieldByName(QStringLiteral("Descricao"))->AsString();
    const QString codigo = ds->FieldByName(QStringLiteral("Cod_Cargo"))->AsString();
    TDMClientesLotacoesClient servidor(DM1->SQLConn);
    // An unchanged description skips the query, which would otherwise find this very record and
    // refuse it.
    if (clients::fVerificaAlterado(m_descricao, descricao)) {
        const QString id = servidor.fExisteCargo(QStringLiteral("Descricao"), descricao, cliente);
        if (!id.isEmpty())
            MsgBoxAbort(QStringLiteral("Descrição já está cadastrada para o ID ") + id);
    }
    // Updated after the check, relying on MsgBoxAbort not to return: a refused description is thus
    // compared with the old value again on the next attempt. The code below follows the same
    // order.
    m_descricao = descricao;
    if (clients::fVerificaAlterado(m_codigo, codigo)) {
        const QString dono = servidor.fExisteCargo(QStringLiteral("Cod_Cargo"), codigo, cliente);
        if (!dono.isEmpty())
            MsgBoxAbort(QStringLiteral("Código já está cadastrado para o setor ") + dono);
    }
    m_codigo = codigo;
}

void TFrmCadCli_Cargos::RegistraCampos()
{
    RegistraCamposModulo(QStringLiteral("CdsCli_Cargos"), [](ClientDataSet& ds) {
        pAdicionaCampos(ds, {
                                {"ID_Cargo", FieldType::Integer, 0, "ID", true, true},
                                {"ID_Cliente", FieldType::Integer, 0, "Cliente", false, false, true},
                                {"Descricao", FieldType::String, 100, "Descrição", true, true, true},
                                {"Cod_Cargo", FieldType::String, 30, "Código", true, true},
                                {"ID_Local", FieldType::Integer, 0, "ID Local"},
                            });
        pCamposAuditoria(ds);
    });
}

} // namespace vemo

#include "moc_UCadCli_Cargos.cpp"

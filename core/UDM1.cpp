#include "UDM1.h"

#include "UModulos.h"

#include "MainWindowState.h"
#include "ULogin.h"
#include "UPermissao.h"

#include "platform/data/Errors.h"
#include "platform/remote/RemoteSettings.h"
#include "platform/remote/ServerProxy.h"
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QSettings>
#include <QWidget>

#include <algorithm>

namespace vemo {

TDM1* DM1 = nullptr;

namespace {

// A server data module's SetSQL method, called by name.
class SetSQLClient : public remote::ServerProxy {
public:
    using ServerProxy::ServerProxy;
    template <typename... A>
    bool setSQL(const char* method, const A&... args)
    {
        return call<bool>(method, args...);
    }
};

// A value of the logged user's row; 0 when no one is logged.
int usuarioLogado(const TDM1& dm, const char* campo)
{
    const Field* f = dm.CdsUsuConn->Active() ? dm.CdsUsuConn->FindField(QLatin1String(campo)) : nullptr;
    return f ? f->AsInteger() : 0;
}

// The rights check of a dataset operation: refusal message and silent abort.
void direito(int grupo, const ClientDataSet& ds, qint16 operacao)
{
    fPermissao(qint16(grupo), qint16(ds.Tag()), 0, nivModulo, operacao, true, true);
}

// Sets a calculated field the dataset has (the field lists are the record
// forms'): empty text clears it.
void calcula(ClientDataSet& ds, const char* campo, const QString& valor)
{
    if (Field* f = ds.FindField(QLatin1String(campo)); f && f->IsCalculated()) {
        if (valor.isEmpty())
            f->Clear();
        else
            f->SetAsString(valor);
    }
}

QVariant valor(const ClientDataSet& ds, const char* campo)
{
    const Field* f = ds.FindField(QLatin1String(campo));
    return f ? f->Value() : QVariant();
}

QString porCodigo(const QVariant& codigo, std::initializer_list<std::pair<int, const char*>> textos)
{
    bool ok = false;
    const int n = codigo.toInt(&ok);
    if (codigo.isValid() && !codigo.isNull() && ok) {
        for (const auto& [c, t] : textos)
            if (c == n)
                return QString::fromUtf8(t);
    }
    return {};
}

} // namespace

int fIDUsuarioLogado()
{
    return DM1 ? usuarioLogado(*DM1, "ID_Usuario") : 0;
}

QString fMsgCadastroBase()
{
    return QStringLiteral("Não é permitido qualquer manutenção nos cadastros base e legal do Software Vemo®. Para mais "
                          "informações, consulte o Supervisor Vemo® ou o Suporte Técnico.");
}

QString fTipoExameCalcAtendimento(const QVariant& Tipo_Exame)
{
    return porCodigo(Tipo_Exame, {{2, "Admissional"}, {3, "Periódico"}, {4, "Ret. Trabalho"}, {5, "Mud. Função"},
                                  {6, "Demissional"}, {7, "Monitoração Pontual"}, {8, "Complementares"}});
}

QString fTipoExameCalcGuia(const QVariant& Tipo_Exame)
{
    return porCodigo(Tipo_Exame, {{2, "Admissional"}, {3, "Periódico"}, {4, "Retorno ao Trabalho"},
                                  {5, "Mudança de Função"}, {6, "Demissional"}, {7, "Consulta Médica"}});
}

QString fStatusCalcGuia(const QVariant& Status)
{
    return Status.toInt() == 0 && !Status.isNull() ? QStringLiteral("Em Aberto") : QStringLiteral("Concluída");
}

QString ftpCatCalc(const QVariant& tpCat)
{
    return porCodigo(tpCat, {{1, "Inicial"}, {2, "Reabertura"}, {3, "Comunicação de Óbito"}});
}

QString fDscSexo(const QVariant& RESTRSEXO)
{
    const QString s = RESTRSEXO.toString();
    if (s == QLatin1String("5"))
        return QStringLiteral("Ambos");
    if (s == QLatin1String("3"))
        return QStringLiteral("Mulheres");
    return QStringLiteral("Homens");
}

QString fVersaoCalc(const QVariant& Versao)
{
    return !Versao.isNull() && Versao.toInt() > 0 ? Versao.toString() : QString();
}

TDM1::TDM1(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DM1"));
    const auto credentials = remote::TransportCredentials::load();
    const auto transport = remote::TransportSettings::load();

    SQLConn = new remote::RemoteConnection(this);
    SQLConn->setObjectName(QStringLiteral("SQLConn"));
    SQLConn->SetPort(2113);
    remote::ApplySettings(*SQLConn, credentials, transport);

    SQLConnQRTN = new remote::RemoteConnection(this);
    SQLConnQRTN->setObjectName(QStringLiteral("SQLConnQRTN"));
    SQLConnQRTN->SetHostName(QStringLiteral("127.0.0.1"));
    remote::ApplySettings(*SQLConnQRTN, credentials, transport);

    GlobalMethods = provider("GlobalMethods", "TServerMethods");
    for (const DataModuleServidor& d : fDataModulesServidor())
        this->*d.conexao = provider(d.componente, d.classe);

    CdsTmp = dataSet("CdsTmp");
    CdsEmpConn = dataSet("CdsEmpConn");
    CdsEmpConn->SetTag(1);
    CdsCli_Cfg = dataSet("CdsCli_Cfg");
    CdsCli_Cfg->SetCommandText(QStringLiteral(
        "SELECT CA.ID_Cliente, CA.ID_TabPreco, CA.Atendimento, CA.ID_Contrato, CA.ID_MapRisco, CA.Bloqueado,"
        " CA.Tipo_Prontuario, CA.ID_AnamProntuario, CA.ID_FrmProntuario, CA.Tipo_ExFisico, CA.ID_AnamExFisico,"
        " CA.ID_FrmExFisico, CA.Tipo_Audio, CA.ID_AnamAudio, CA.ID_FrmAudio, CA.Tipo_ASO, CA.ID_FrmASO,"
        " CA.Tipo_GuiaEnc, CA.ID_FrmGuiaEnc, CA.Ass_MedCoord, CA.Ass_MedExam, CA.Ass_ProfTec, CA.Atend_Max_Dia,"
        " CA.SESMT_UnidAtend, CC.ID_Empresa, CC.Dta_FinContrato, CC.Status, CA.eSocial, CA.gerEvS2230"
        " FROM Cli_AD CA LEFT JOIN Cli_Contratos CC ON CC.ID_Contrato = CA.ID_Contrato"));

    CdsUsuConn = dataSet("CdsUsuConn");
    CdsUsuConn->SetRemoteServer(GlobalMethods);
    CdsCfgConn = dataSet("CdsCfgConn");
    CdsCfgConn->SetRemoteServer(GlobalMethods);
    CdsCfgConn->SetCommandText(QStringLiteral(
        "SELECT Servidor_SMTP, Autent_SMTP, Porta_SMTP, Login_SMTP, Email_Gestor, Email_Compromisso,"
        " Lemb_Compromisso, Lemb_MinAnt, Comp_MinAnt, Lemb_CliInativos, Contratos_DiasAnt, PPRA_DiasAnt,"
        " PCMAT_DiasAnt, LTCAT_DiasAnt, PCMSO_DiasAnt, CroAcoesMetas_DiasAnt, CIPA_DiasAnt, Vacinas_DiasAnt,"
        " Servicos_DiasAnt, ConvCli_DiasAnt, ExMedPer_DiasAnt, Map_PedSenha, Atend_Avulso, Atend_SemMR, Atend_AltMR,"
        " Atend_Alterar, PPP_Exames, ASO_ExSemRes, ASO_ExAlt, ASO_ImprExSemRes, Val_DemReint, Val_ExCompl, Pesq_CEP,"
        " NroDocto_Obrig, NroCPF_Obrig, CA_CadGeral, Tipo_RetImpostos, Cobr_BaseVenc, Cobr_DiaNaoUtil,"
        " BloqCli_Inadimpl, Dias_BloqCli, Cml_ValProposta, Cml_AltVlrUnitario, Exibe_Desconto, gerEveSocial,"
        " Nro_AcessoCli, Nro_AcessoCred, tpLevFatRiscos, tpDocumentacao, ProntAnexo, RetTrabConvoca"
        " FROM Vemo_Cfg WHERE ID_Empresa = 1"));
    CdsEmpConn->SetCommandText(QStringLiteral(
        "SELECT E.ID_Pessoa AS ID_Empresa, E.Nome, E.Nro_Docto, E.IE_RG, E.CCM_NIT, E.Tipo_End, E.Endereco,"
        " E.End_Nro, E.Complemento, E.Bairro, E.Cod_Municipio, M.Nome AS Municipio, E.Cep, E.UF, E.Fone1, E.Email,"
        " E.Site, Cfg.ID_RespTecnico, Cfg.ID_GerenteCml, Cfg.Tipo_PPRA, Cfg.ID_FrmPPRABase, Cfg.ID_FrmPPRAAdendo,"
        " Cfg.ID_FrmPPRARenova, Cfg.ID_FrmPPRAAnexoI, Cfg.ID_FrmPPRAAnexoII, Cfg.ID_FrmPPRAAnexoIII,"
        " Cfg.ID_FrmPPRAAnexoIV, Cfg.Tipo_LTCAT, Cfg.ID_FrmLTCATBase, Cfg.ID_FrmLTCATAnexoI, Cfg.Tipo_PCMSO,"
        " Cfg.ID_FrmPCMSOBase, Cfg.ID_FrmPCMSOAdendo, Cfg.ID_FrmPCMSORenova, Cfg.ID_FrmPCMSOAnexoI,"
        " Cfg.ID_FrmPCMSOAnexoII, Cfg.ID_AnamProntuario, Cfg.ID_FrmProntuario, Cfg.ID_AnamExFisico,"
        " Cfg.ID_FrmExFisico, Cfg.ID_AnamAudio, Cfg.ID_FrmAudio, Cfg.ID_FrmASO, Cfg.ID_FrmGuiaEnc, Cfg.ID_FrmAnotMed,"
        " Cfg.ID_FrmReceitMed, Cfg.ID_FrmPPP, Cfg.ID_FrmRelAnual, Cfg.Atend_Hora_Ini, Cfg.Atend_Max_Manha,"
        " Cfg.Atend_Inter_Ini, Cfg.Atend_Inter_Fin, Cfg.Atend_Hora_Fin, Cfg.Atend_Max_Tarde, Cfg.Atend_Intervalo,"
        " Cfg.Cons_Agen_Prz, Cfg.Cons_Canc_Prz, Cfg.Atend_Recepcao, Cfg.Encaixes, Cfg.Pct_IR, Cfg.Vlr_IR,"
        " Cfg.Pct_CSLL, Cfg.Pct_PIS, Cfg.Pct_Cofins, Cfg.Vlr_Contrib, Cfg.Pct_INSS, Cfg.Pct_Reajuste,"
        " Cfg.ID_TabCodServico, Cfg.NFe, Cfg.Tipo_NF, Cfg.Baixa_Cheque, Cfg.Logotipop, ENFe.App_NFe"
        " FROM Pessoas E INNER JOIN Emp_Cfg Cfg ON Cfg.ID_Empresa = E.ID_Pessoa"
        " LEFT JOIN Emp_NFE ENFe ON ENFe.ID_Empresa = E.ID_Pessoa"
        " LEFT JOIN Municipios M ON M.Cod_Municipio = E.Cod_Municipio"));
    CdsUsu_Menus = dataSet("CdsUsu_Menus");
    CdsUsu_Modulos = dataSet("CdsUsu_Modulos");
    CdsUsu_Recursos = dataSet("CdsUsu_Recursos");

    pCriaModulos();

    DM1 = this;
    m_handlerAnterior = SetApplicationExceptionHandler([this](const std::exception_ptr& e) {
        ApplicationEventsException(e);
    });
}

TDM1::~TDM1()
{
    SetApplicationExceptionHandler(std::move(m_handlerAnterior));
    // The program's end is the user's log-out.
    pLogoutServidor();
    CloseServer();
    if (DM1 == this)
        DM1 = nullptr;
}

QString TDM1::FallbackGatewayHost()
{
    QSettings settings(remote::SettingsFilePath(), QSettings::IniFormat);
    return settings.value(QStringLiteral("Gateway/FallbackHost"), QStringLiteral("gateway.vemoq5.com.br")).toString();
}

QString TDM1::ChaveContrato()
{
    return QSettings(remote::SettingsFilePath(), QSettings::IniFormat)
        .value(QStringLiteral("Gateway/ContractKey"))
        .toString()
        .trimmed();
}

void TDM1::GravaChaveContrato(const QString& sChave)
{
    QSettings settings(remote::SettingsFilePath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Gateway/ContractKey"), sChave.trimmed());
    settings.sync();
    if (settings.status() != QSettings::NoError)
        RaiseDatabaseError(QStringLiteral("Erro ao salvar a chave do contrato no arquivo %1.")
                               .arg(remote::SettingsFilePath()));
}

RemoteProviderConnection* TDM1::provider(const char* name, const char* serverClass)
{
    auto* p = new RemoteProviderConnection(SQLConn, QString::fromLatin1(serverClass), this);
    p->setObjectName(QString::fromLatin1(name));
    return p;
}

ClientDataSet* TDM1::dataSet(const char* name)
{
    auto* ds = new ClientDataSet(this);
    ds->setObjectName(QString::fromLatin1(name));
    return ds;
}

void TDM1::pCriaModulos()
{
    for (const Modulo& m : fModulos()) {
        const DefinicaoConjunto& c = m.conjunto;
        if (!c.provedor)
            continue;
        ClientDataSet* ds = dataSet(m.cds.nome);
        this->*m.cds.membro = ds;
        ds->SetTag(c.tag);
        ds->SetProviderName(QString::fromLatin1(c.provedor));
        ds->SetRemoteServer(this->*m.dm);

        const int grupo = c.grupo;
        switch (c.regra) {
        case RegraDireitos::Nenhuma:
            break;
        case RegraDireitos::Direitos:
            ds->BeforeInsert = [grupo](ClientDataSet& d) { direito(grupo, d, opIncluir); };
            ds->BeforeEdit = [grupo](ClientDataSet& d) {
                if (d.Tag() > 0)
                    direito(grupo, d, opAlterar);
            };
            ds->BeforeDelete = [grupo](ClientDataSet& d) { direito(grupo, d, opExcluir); };
            break;
        case RegraDireitos::Compromissos:
            ds->BeforeInsert = [grupo](ClientDataSet& d) {
                if (d.Tag() > 0)
                    direito(grupo, d, opIncluir);
            };
            ds->BeforeEdit = [grupo](ClientDataSet& d) {
                if (d.Tag() > 0)
                    direito(grupo, d, opAlterar);
            };
            ds->BeforeDelete = [grupo](ClientDataSet& d) {
                if (d.Tag() > 0)
                    direito(grupo, d, opExcluir);
            };
            break;
        case RegraDireitos::CadastroBase:
            ds->BeforeInsert = ds->BeforeEdit = ds->BeforeDelete = [](ClientDataSet&) {
                MsgBoxAbort(fMsgCadastroBase());
            };
            break;
        case RegraDireitos::Enq_Legais: {
            auto soManutencao = [this, grupo](ClientDataSet& d, qint16 operacao) {
                if (usuarioLogado(*this, "ID_Usuario") != kID_UsuarioManutencao)
                    MsgBoxAbort(fMsgCadastroBase());
                direito(grupo, d, operacao);
            };
            ds->BeforeInsert = [soManutencao](ClientDataSet& d) { soManutencao(d, opIncluir); };
            ds->BeforeEdit = [grupo](ClientDataSet& d) {
                if (d.Tag() > 0)
                    direito(grupo, d, opAlterar);
            };
            ds->BeforeDelete = [soManutencao](ClientDataSet& d) { soManutencao(d, opExcluir); };
            break;
        }
        case RegraDireitos::SupervisorInclui:
            ds->BeforeInsert = [this](ClientDataSet&) {
                if (usuarioLogado(*this, "Tipo_Usuario") != 1)
                    MsgBoxAbort(fMsgSomenteSupervisor());
            };
            ds->BeforeEdit = [grupo](ClientDataSet& d) {
                if (d.Tag() > 0)
                    direito(grupo, d, opAlterar);
            };
            ds->BeforeDelete = [grupo](ClientDataSet& d) { direito(grupo, d, opExcluir); };
            break;
        }

        if (c.ownerData) {
            ds->BeforeApplyUpdates = [](ClientDataSet&, QVariant& ownerData) {
                ownerData = QVariant(mainWindowState().CpgModulos.Hint);
            };
        }
        if (c.reconcilia) {
            ds->OnReconcileError = [](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) {
                RaiseDatabaseError(e.message);
            };
        }
    }

    // Calculated fields, set when the dataset's field list has them.
    auto interno = [](ClientDataSet& d) { return d.State() == DataSetState::InternalCalc; };
    CdsAtendimentos->OnCalcFields = [interno](ClientDataSet& d) {
        if (interno(d))
            calcula(d, "Tipo_ExameCalc", fTipoExameCalcAtendimento(valor(d, "Tipo_Exame")));
    };
    CdsGuia_Enc->OnCalcFields = [interno](ClientDataSet& d) {
        if (!interno(d))
            return;
        calcula(d, "Tipo_ExameCalc", fTipoExameCalcGuia(valor(d, "Tipo_Exame")));
        calcula(d, "StatusCalc", fStatusCalcGuia(valor(d, "Status")));
    };
    CdsCAT->OnCalcFields = [interno](ClientDataSet& d) {
        if (interno(d))
            calcula(d, "tpCatCalc", ftpCatCalc(valor(d, "tpCat")));
    };
    CdsCID10->OnCalcFields = [interno](ClientDataSet& d) {
        if (interno(d))
            calcula(d, "DscSexo", fDscSexo(valor(d, "RESTRSEXO")));
    };
    const auto versao = [interno](ClientDataSet& d) {
        if (interno(d))
            calcula(d, "VersaoCalc", fVersaoCalc(valor(d, "Versao")));
    };
    CdsCNAE->OnCalcFields = versao;
    CdsCBO_Ocupacoes->OnCalcFields = versao;
}

QWidget* TDM1::fFormAberto(const QString& sNome) const
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName().compare(sNome, Qt::CaseInsensitive) == 0)
            return w;
    }
    return nullptr;
}

void TDM1::CloseServer()
{
    // The logged-in context stays for the life of the program (a reconnection
    // goes on with the same user and company); every other dataset goes.
    const ClientDataSet* mantidos[] = {CdsUsuConn, CdsEmpConn, CdsCfgConn, CdsCli_Cfg};
    for (ClientDataSet* ds : findChildren<ClientDataSet*>()) {
        if (std::find(std::begin(mantidos), std::end(mantidos), ds) == std::end(mantidos))
            ds->Close();
    }
    SQLConn->Close();
    SQLConnQRTN->Close();
}

void TDM1::pSetSQL(RemoteProviderConnection* TDM1::*conexao, qint16 iSQLDataSet, const QString& sWhere,
                   const QString& sJoin)
{
    const DataModuleServidor* d = fDataModuleServidor(conexao);
    if (!d || !d->setSQL)
        return;
    // The proxy goes with the call, also when it fails.
    SetSQLClient proxy(SQLConn, QString::fromLatin1(d->classe));
    switch (d->forma) {
    case FormaSetSQL::Nenhuma:
        return;
    case FormaSetSQL::Condicao:
        proxy.setSQL(d->setSQL, sWhere);
        return;
    case FormaSetSQL::ConjuntoCondicao:
        proxy.setSQL(d->setSQL, iSQLDataSet, sWhere);
        return;
    case FormaSetSQL::ConjuntoCondicaoJuncao:
        proxy.setSQL(d->setSQL, iSQLDataSet, sWhere, sJoin);
        return;
    case FormaSetSQL::Produtos: {
        const auto iID_Empresa = qint16(CdsEmpConn->FieldByName(QStringLiteral("ID_Empresa"))->AsInteger());
        const auto iID_TabPreco = qint16(CdsEmpConn->Tag());
        proxy.setSQL(d->setSQL, iID_Empresa, iID_TabPreco, iSQLDataSet, sWhere);
        return;
    }
    }
}

void TDM1::pSetDMBancos(qint16 iSQLDataSet, const QString& sWhere)
{
    pSetSQL(&TDM1::DMBancos, iSQLDataSet, sWhere);
}

void TDM1::pSetDMCadastros(qint16 iSQLDataSet, const QString& sWhere)
{
    pSetSQL(&TDM1::DMCadastros, iSQLDataSet, sWhere);
}

void TDM1::pSetDMCfg_Anamnese(qint16 iSQLDataSet, const QString& sWhere)
{
    pSetSQL(&TDM1::DMCfg_Anamnese, iSQLDataSet, sWhere);
}

void TDM1::pSetDMCli_Parceiros(qint16 iSQLDataSet, const QString& sWhere)
{
    pSetSQL(&TDM1::DMCli_Parceiros, iSQLDataSet, sWhere);
}

void TDM1::pSetDMCNAE(qint16 iSQLDataSet, const QString& sWhere)
{
    pSetSQL(&TDM1::DMCNAE, iSQLDataSet, sWhere);
}

void TDM1::pSetDMEPI(qint16 iSQLDataSet, const QString& sWhere)
{
    pSetSQL(&TDM1::DMEPI, iSQLDataSet, sWhere);
}

void TDM1::pSetDMFornecedores(qint16 iSQLDataSet, const QString& sWhere)
{
    pSetSQL(&TDM1::DMFornecedores, iSQLDataSet, sWhere);
}

void TDM1::pSetDMPla_Contas(qint16 iSQLDataSet, const QString& sWhere)
{
    pSetSQL(&TDM1::DMPla_Contas, iSQLDataSet, sWhere);
}

void TDM1::pSetDMProspects(qint16 iSQLDataSet, const QString& sWhere)
{
    pSetSQL(&TDM1::DMProspects, iSQLDataSet, sWhere);
}

void TDM1::pSetDMRiscos(qint16 iSQLDataSet, const QString& sWhere)
{
    pSetSQL(&TDM1::DMRiscos, iSQLDataSet, sWhere);
}

void TDM1::pSetDMUsuarios(qint16 iSQLDataSet, const QString& sWhere)
{
    pSetSQL(&TDM1::DMUsuarios, iSQLDataSet, sWhere);
}

void TDM1::pSetDMCBO(const QString& sWhere)
{
    pSetSQL(&TDM1::DMCBO, 0, sWhere);
}

void TDM1::pSetDMCID10(const QString& sWhere)
{
    pSetSQL(&TDM1::DMCID10, 0, sWhere);
}

void TDM1::pSetDMCond_Pgto(const QString& sWhere)
{
    pSetSQL(&TDM1::DMCond_Pgto, 0, sWhere);
}

void TDM1::pSetDMContatos(const QString& sWhere)
{
    pSetSQL(&TDM1::DMContatos, 0, sWhere);
}

void TDM1::pSetDMEmpresas(const QString& sWhere)
{
    pSetSQL(&TDM1::DMEmpresas, 0, sWhere);
}

void TDM1::pSetDMEquipamentos(const QString& sWhere)
{
    pSetSQL(&TDM1::DMEquipamentos, 0, sWhere);
}

void TDM1::pSetDMFuncoes(const QString& sWhere)
{
    pSetSQL(&TDM1::DMFuncoes, 0, sWhere);
}

void TDM1::pSetDMParceiros(const QString& sWhere)
{
    pSetSQL(&TDM1::DMParceiros, 0, sWhere);
}

void TDM1::pSetDMProfissionais(const QString& sWhere)
{
    pSetSQL(&TDM1::DMProfissionais, 0, sWhere);
}

void TDM1::pSetDMSetores(const QString& sWhere)
{
    pSetSQL(&TDM1::DMSetores, 0, sWhere);
}

void TDM1::pSetDMClientes(qint16 iSQLDataSet, const QString& sWhere, const QString& sJoin)
{
    pSetSQL(&TDM1::DMClientes, iSQLDataSet, sWhere, sJoin);
}

void TDM1::pSetDMFuncionarios(qint16 iSQLDataSet, const QString& sWhere, const QString& sJoin)
{
    pSetSQL(&TDM1::DMFuncionarios, iSQLDataSet, sWhere, sJoin);
}

void TDM1::pSetDMProdutos(qint16 iSQLDataSet, const QString& sSQL)
{
    pSetSQL(&TDM1::DMProdutos, iSQLDataSet, sSQL);
}

} // namespace vemo

#include "moc_UDM1.cpp"

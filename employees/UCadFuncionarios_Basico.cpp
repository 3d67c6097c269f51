#include "UCadFuncionarios_Basico.h"

#include "UFuncionarioRegras.h"

#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UValidacao.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Messages.h"

#include <QLabel>
#include <QLineEdit>

namespace vemo {

using namespace employees;

TFrmCadFuncionarios_Basico::TFrmCadFuncionarios_Basico(QWidget* parent) : TFrmCadFuncionarioBase(161, parent)
{
    setObjectName(QStringLiteral("FrmCadFuncionarios_Basico"));
    SetCaption(QStringLiteral("Vemo® q5 - Funcionários"));
    Rotulo("LbTitulo", QStringLiteral("Cadastro Básico de Funcionários"), 0, 1, 3);

    DBEdNome = Campo<DBEdit>("LbNome", QStringLiteral("Nome"), "DBEdNome", "Nome", 1, 0, 3);
    Rotulo("LbCod_Funcionario", QStringLiteral("Código Funcionário"), 1, 3);
    GradeDados->addWidget(EdCod_Funcionario, 3, 3);
    DBEdNro_Docto = Campo<DBEdit>("LbNro_Docto", QStringLiteral("Nº CPF"), "DBEdNro_Docto", "Nro_Docto", 2, 0);
    LbCPF_Obrig = Controle<QLabel>("LbCPF_Obrig", 2, 1);
    LbCPF_Obrig->setText(QStringLiteral("*"));
    LbCPF_Obrig->setStyleSheet(QStringLiteral("color: red;"));
    DBEdFantasia =
        Campo<DBEdit>("LbFantasia", QStringLiteral("Como Gostaria de ser Chamado"), "DBEdFantasia", "Fantasia", 2, 2);
    DBEdCCM_NIT = Campo<DBEdit>("LbCCM_NIT", QStringLiteral("NIS (PIS/NIT/PASEP)"), "DBEdCCM_NIT", "CCM_NIT", 2, 3);

    DtpDta_Nascimento = CampoDe<DBDataPicker>(DsPess_Fisica, "LbDta_Nascimento", QStringLiteral("Data Nascimento"),
                                              "DtpDta_Nascimento", "Dta_Nascimento", 3, 0);
    Rotulo("LbIdade", QStringLiteral("Idade"), 3, 1);
    GradeDados->addWidget(EdIdade, 7, 1);
    CmbSexo = CampoDe<DBIndexComboBox>(DsPess_Fisica, "LbSexo", QStringLiteral("Sexo"), "CmbSexo", "Sexo", 3, 2);
    CmbSexo->addItems(fItensSexo());
    CmbEst_Civil = CampoDe<DBIndexComboBox>(DsPess_Fisica, "LbEst_Civil", QStringLiteral("Estado Civil"),
                                            "CmbEst_Civil", "Est_Civil", 3, 3);
    CmbEst_Civil->addItems(fItensEstCivil());

    DBEdIE_RG = Campo<DBEdit>("LbIE_RG", QStringLiteral("Nº do RG"), "DBEdIE_RG", "IE_RG", 4, 0);
    DBEdOrgao_EmissorRG = CampoDe<DBEdit>(DsPess_Fisica, "LbOrgao_EmissorRG", QStringLiteral("Órgão Emissor"),
                                          "DBEdOrgao_EmissorRG", "Orgao_EmissorRG", 4, 1);
    DBEdUF_RG = CampoDe<DBEdit>(DsPess_Fisica, "LbUF_RG", QStringLiteral("UF"), "DBEdUF_RG", "UF_RG", 4, 2);
    DtpDta_ExpedicaoRG = CampoDe<DBDataPicker>(DsPess_Fisica, "LbDta_ExpedicaoRG", QStringLiteral("Data Expedição"),
                                               "DtpDta_ExpedicaoRG", "Dta_ExpedicaoRG", 4, 3);

    DBEdNro_CTPS =
        CampoDe<DBEdit>(DsPess_Fisica, "LbNro_CTPS", QStringLiteral("Nº CTPS"), "DBEdNro_CTPS", "Nro_CTPS", 5, 0);
    DBEdSerie_CTPS =
        CampoDe<DBEdit>(DsPess_Fisica, "LbSerie_CTPS", QStringLiteral("Série"), "DBEdSerie_CTPS", "Serie_CTPS", 5, 1);
    DBEdUF_CTPS = CampoDe<DBEdit>(DsPess_Fisica, "LbUF_CTPS", QStringLiteral("UF"), "DBEdUF_CTPS", "UF_CTPS", 5, 2);
    DtpDta_ExpedicaoCTPS = CampoDe<DBDataPicker>(DsPess_Fisica, "LbDta_ExpedicaoCTPS", QStringLiteral("Data Expedição"),
                                                 "DtpDta_ExpedicaoCTPS", "Dta_ExpedicaoCTPS", 5, 3);

    DBEdNro_RIC = CampoDe<DBEdit>(DsPess_Fisica, "LbNro_RIC", QStringLiteral("Nº RIC"), "DBEdNro_RIC", "Nro_RIC", 6, 0);
    DBEdOrgao_EmissorRIC = CampoDe<DBEdit>(DsPess_Fisica, "LbOrgao_EmissorRIC", QStringLiteral("Órgão Emissor"),
                                           "DBEdOrgao_EmissorRIC", "Orgao_EmissorRIC", 6, 1);
    DtpDta_ExpedicaoRIC = CampoDe<DBDataPicker>(DsPess_Fisica, "LbDta_ExpedicaoRIC", QStringLiteral("Data Expedição"),
                                                "DtpDta_ExpedicaoRIC", "Dta_ExpedicaoRIC", 6, 2);

    DBMemoObs = CampoDe<DBMemo>(DsFunc_Obs, "LbObs", QStringLiteral("Observação"), "DBMemoObs", "Obs", 7, 0, 4);

    connect(DtpDta_Nascimento, &QDateEdit::dateChanged, this, [this] { pMostraIdade(); });
}

void TFrmCadFuncionarios_Basico::pPadroesPess_Fisica(ClientDataSet* Cds)
{
    for (const char* c : {"CategoriaCNH", "Sexo", "Mailing"})
        Cds->FieldByName(QString::fromLatin1(c))->SetAsInteger(0);
    Cds->FieldByName(QStringLiteral("Foto"))->SetAsInteger(1);
}

void TFrmCadFuncionarios_Basico::pNovoRegistro()
{
    TFrmCadFuncionarioBase::pNovoRegistro();
    if (Modo() == 0) {
        ClientDataSet* ds = Cadastro();
        const int cfg = DM1->CdsCfgConn->Active() && DM1->CdsCfgConn->FindField(QStringLiteral("NroCPF_Obrig"))
                            ? DM1->CdsCfgConn->FieldByName(QStringLiteral("NroCPF_Obrig"))->AsInteger()
                            : 1;
        ds->FieldByName(QStringLiteral("NroDocto_Obrig"))->SetAsInteger(Marcador() < 2 ? cfg : 1);
    }
}

void TFrmCadFuncionarios_Basico::pRegistroMostrado()
{
    TFrmCadFuncionarioBase::pRegistroMostrado();
    ClientDataSet* ds = Cadastro();
    ds->FieldByName(QStringLiteral("Nro_Docto"))->SetEditMask(QStringLiteral("999.999.999-99;0; "));
    ds->FieldByName(QStringLiteral("CCM_NIT"))->SetEditMask(QStringLiteral("999.99999.99-9;0; "));
    const int obrig = ds->FieldByName(QStringLiteral("NroDocto_Obrig"))->AsInteger();
    pHabDBEdit(DBEdNro_Docto, fCPFEditavelBasico(obrig, ds->FieldByName(QStringLiteral("Nro_Docto"))->AsString()));
    LbCPF_Obrig->setVisible(fCPFObrigatorioBasico(obrig));
    ds->FieldByName(QStringLiteral("Nro_Docto"))->SetRequired(fCPFObrigatorioBasico(obrig));
    ds->FieldByName(QStringLiteral("Nro_Docto"))->SetDisplayLabel(QStringLiteral("Nº CPF"));
}

void TFrmCadFuncionarios_Basico::pValidaRegistro()
{
    ClientDataSet* ds = Cadastro();
    const QString cpf = ds->FieldByName(QStringLiteral("Nro_Docto"))->AsString();
    if (!cpf.isEmpty() && cpf != CPFMostrado()) {
        fValidaCPF(cpf);
        fExisteCadastro(ds, QStringLiteral("Nro_Docto"), cpf, QStringLiteral("Nome"),
                        QStringLiteral("CPF já está cadastrado para"));
    }
    const Field* nascimento = CdsPess_Fisica->FieldByName(QStringLiteral("Dta_Nascimento"));
    if (nascimento->IsNull()) {
        DtpDta_Nascimento->setFocus();
        MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento da data de nascimento."));
    }
    TFrmCadFuncionarioBase::pValidaRegistro();
}

} // namespace vemo

#include "moc_UCadFuncionarios_Basico.cpp"

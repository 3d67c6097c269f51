#include "UCadCli_ExMedPrePago.h"

#include "UCadCli_Contratos.h"
#include "UFornecedoresRegras.h"

#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoesForm.h"
#include "core/UPaginaCadastro.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace vemo {

using namespace clients;

namespace {

QDate fDataPacote(const ClientDataSet* ds, const char* campo)
{
    const Field* f = ds->FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsDate() : QDate();
}

} // namespace

TFrmCadCli_ExMedPrePago::TFrmCadCli_ExMedPrePago(QWidget* parent)
    : TFrmLinhaCadastro("FrmCadCli_ExMedPrePago",
                        QStringLiteral("Vemo® q5 - Configuração Pacote Pré-Pagos - Exames Médicos"), parent)
{
    CdsCli_ExMedPrePago = fDetalheContrato(this, "CdsCli_ExMedPrePago", "DspCli_ExMedPrePago");
    DsLinha->SetDataSet(CdsCli_ExMedPrePago);
    PaginaCadastro p(PanelDados, GradeDados);
    p.rotulo("LbVigencia", QStringLiteral("Vigência Pacote"), 0, 0);
    CmbVigencia = p.controle<QComboBox>("CmbVigencia", 0, 0);
    for (int m = 1; m <= 12; ++m)
        CmbVigencia->addItem(fTextoVigencia(m));
    DtpDta_IniVigencia = p.campo<DBDataPicker>("LbDta_IniVigencia", QStringLiteral("Data Inicio Vigência"),
                                               "DtpDta_IniVigencia", DsLinha, "Dta_IniVigencia", 0, 1);
    DtpDta_FinVigencia = p.campo<DBDataPicker>("LbDta_FinVigencia", QStringLiteral("Data Final Vigência"),
                                               "DtpDta_FinVigencia", DsLinha, "Dta_FinVigencia", 0, 2);
    DtpDta_FinVigencia->setEnabled(false);
    p.rotulo("LbQtde_ExMedPrePago", QStringLiteral("Quantidade Exames Pacote"), 1, 0);
    DBEdQtde_ExMedPrePago = p.controle<DBEdit>("DBEdQtde_ExMedPrePago", 1, 0);
    DBEdQtde_Mes = p.campo<DBEdit>("LbQtde_Mes", QStringLiteral("Quantidade Exames Mês"), "DBEdQtde_Mes", DsLinha,
                                   "Qtde_Mes", 1, 1);
    DBCkbAcumulaMes = p.caixa("DBCkbAcumulaMes", QStringLiteral("Acumula"), DsLinha, "AcumulaMes", 1, 2);
    DBEdQtde_RestMes = p.campo<DBEdit>("LbQtde_RestMes", QStringLiteral("Exames Restantes"), "DBEdQtde_RestMes",
                                       DsLinha, "Qtde_RestMes", 2, 0);
    DBEdQtde_Realizado = p.campo<DBEdit>("LbQtde_Realizado", QStringLiteral("Total Exames já Realizados"),
                                         "DBEdQtde_Realizado", DsLinha, "Qtde_Realizado", 2, 1);
    p.rotulo("LbQtde_RestTotal", QStringLiteral("Total Exames Restantes"), 2, 2);
    EdQtde_RestTotal = p.controle<QLineEdit>("EdQtde_RestTotal", 2, 2);
    for (DBEdit* e : {DBEdQtde_RestMes, DBEdQtde_Realizado})
        pHabDBEdit(e, false);
    EdQtde_RestTotal->setReadOnly(true);
    SetReadOnlyLook(EdQtde_RestTotal, true);
    BtnNovoPacote = MakeButton(PanelDados, "BtnNovoPacote", QStringLiteral("Criar Novo Pacote"));
    GradeDados->addWidget(BtnNovoPacote, 6, 0);
    GradeDados->setRowStretch(7, 1);
    for (int c = 0; c < 3; ++c)
        GradeDados->setColumnStretch(c, 1);

    ConnectGuarded(BtnNovoPacote, &QPushButton::clicked, this, [this] { BtnNovoPacoteClick(); });
    connect(CmbVigencia, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
        Guard([this, i] {
            ClientDataSet* ds = CdsCli_ExMedPrePago;
            if (!ds->IsEditing())
                return;
            ds->FieldByName(QStringLiteral("Vigencia"))->SetAsInteger(i + 1);
            pRecalculaDatas();
        });
    });
    resize(620, 300);
}

ClientDataSet* TFrmCadCli_ExMedPrePago::Contrato() const
{
    return DsCli_Contrato->DataSet();
}

QList<ClientDataSet*> TFrmCadCli_ExMedPrePago::fSalvosJuntos() const
{
    // The package and the contract's total in one transaction.
    return {CdsCli_ExMedPrePago, Contrato()};
}

void TFrmCadCli_ExMedPrePago::FormShow()
{
    m_contratoAutoEdit = DsCli_Contrato->AutoEdit();
    DBEdQtde_ExMedPrePago->setDataSource(DsCli_Contrato);
    DBEdQtde_ExMedPrePago->setDataField(QStringLiteral("Qtde_ExMedPrePago"));
    ClientDataSet* ds = CdsCli_ExMedPrePago;
    pAbreDetalhe(ds, {fInteiroCampo(Contrato(), "ID_Contrato", -1)});
    for (const char* campo : {"Dta_IniVigencia", "Dta_FinVigencia", "Dta_FinMes"})
        pCampoData(*ds, campo);
    // The end follows the start: a start date given writes both ends.
    ds->FieldByName(QStringLiteral("Dta_IniVigencia"))->OnChange = [this](Field&) { pRecalculaDatas(); };
    if (Field* q = Contrato()->FindField(QStringLiteral("Qtde_ExMedPrePago")))
        q->OnChange = [this](Field&) { pMostraRestantes(); };
    const bool existe = !ds->IsEmpty();
    BtnNovoPacote->setEnabled(existe);
    if (!existe) {
        try {
            pNovoPacote();
        } catch (const AbortException&) {
            // The insert refused (rights): nothing can be confirmed.
            Painel.BtnOk->setEnabled(false);
        }
    }
    pTrava(existe);
    CmbVigencia->setCurrentIndex(qBound(1, fInteiroCampo(ds, "Vigencia", 12), 12) - 1);
    SetTag(this, 1);
    pMostraAuditoria(ds, Painel.EdUsu_Cad, Painel.EdDta_Cad);
    pMostraRestantes();
}

void TFrmCadCli_ExMedPrePago::FormClose()
{
    // The contract's data source and field belong to the contract form: leave
    // them as they were found.
    if (m_contratoAutoEdit) {
        DsCli_Contrato->SetAutoEdit(*m_contratoAutoEdit);
        if (Field* q = Contrato()->FindField(QStringLiteral("Qtde_ExMedPrePago")))
            q->OnChange = nullptr;
    }
    TFrmLinhaCadastro::FormClose();
}

void TFrmCadCli_ExMedPrePago::pNovoPacote()
{
    // The current package, if any, is replaced by the new one on Confirmar.
    ClientDataSet* ds = CdsCli_ExMedPrePago;
    clients::pNovoPacote(ds);
    ds->FieldByName(QStringLiteral("ID_Contrato"))->SetAsInteger(fInteiroCampo(Contrato(), "ID_Contrato"));
}

void TFrmCadCli_ExMedPrePago::pTrava(bool bTravado)
{
    DsLinha->SetAutoEdit(!bTravado);
    DsCli_Contrato->SetAutoEdit(!bTravado);
    CmbVigencia->setEnabled(!bTravado);
    DtpDta_IniVigencia->setEnabled(!bTravado);
    DBCkbAcumulaMes->setEnabled(!bTravado);
    for (DBEdit* e : {DBEdQtde_ExMedPrePago, DBEdQtde_Mes})
        pHabDBEdit(e, !bTravado);
}

void TFrmCadCli_ExMedPrePago::BtnNovoPacoteClick()
{
    if (!Confirma(QStringLiteral("Informamos que essa opção irá zerar as informações do pacote atual e criará um "
                                 "novo. Deseja realmente zerar essas infomações e criar um novo pacote?")))
        return;
    ClientDataSet* c = Contrato();
    if (!c->IsEditing())
        c->Edit();
    c->FieldByName(QStringLiteral("Qtde_ExMedPrePago"))->Clear();
    pNovoPacote();
    pTrava(false);
    CmbVigencia->setCurrentIndex(11);
    BtnNovoPacote->setEnabled(false);
    pMostraRestantes();
}

void TFrmCadCli_ExMedPrePago::pRecalculaDatas()
{
    ClientDataSet* ds = CdsCli_ExMedPrePago;
    if (!ds->IsEditing())
        return;
    const DatasPacote d = fDatasPacote(fDataPacote(ds, "Dta_IniVigencia"), fInteiroCampo(ds, "Vigencia", 12));
    for (const auto& [campo, data] : {std::pair{"Dta_FinVigencia", d.fim}, std::pair{"Dta_FinMes", d.fimMes}}) {
        Field* f = ds->FieldByName(QString::fromLatin1(campo));
        if (data.isValid())
            f->SetValue(data);
        else
            f->Clear();
    }
}

void TFrmCadCli_ExMedPrePago::pMostraRestantes()
{
    EdQtde_RestTotal->setText(QString::number(fInteiroCampo(Contrato(), "Qtde_ExMedPrePago")
                                              - fInteiroCampo(CdsCli_ExMedPrePago, "Qtde_Realizado")));
}

void TFrmCadCli_ExMedPrePago::pValidaLinha()
{
    ClientDataSet* ds = CdsCli_ExMedPrePago;
    const RecusaPacote r = fConferePacote(fInteiroCampo(Contrato(), "Qtde_ExMedPrePago"), fInteiroCampo(ds, "Qtde_Mes"),
                                          fInteiroCampo(ds, "Vigencia", 12), fDataPacote(ds, "Dta_IniVigencia"),
                                          fDataPacote(ds, "Dta_FinVigencia"));
    if (r.campo == CampoPacote::Nenhum)
        return;
    QWidget* foco = r.campo == CampoPacote::Total    ? static_cast<QWidget*>(DBEdQtde_ExMedPrePago)
                    : r.campo == CampoPacote::Mensal ? static_cast<QWidget*>(DBEdQtde_Mes)
                    : r.campo == CampoPacote::Inicio ? static_cast<QWidget*>(DtpDta_IniVigencia)
                                                     : static_cast<QWidget*>(CmbVigencia);
    foco->setFocus();
    MsgBoxAbort(r.mensagem);
}

} // namespace vemo

#include "moc_UCadCli_ExMedPrePago.cpp"

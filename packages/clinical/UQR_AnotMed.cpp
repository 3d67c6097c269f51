#include "UQR_AnotMed.h"

#include "packages/support/UFichaClinica.h"

#include "platform/data/ClientDataSet.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/report/Band.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportMemo.h"
#include "platform/report/ReportRichText.h"
#include "platform/report/ReportShape.h"
#include "platform/ui/TagHint.h"

namespace vemo::packs {

namespace {

// The attendance's clinical exam rows (ids 2 to 7) with everything the form
// prints; a client without municipality still prints.
QString fSQLAnotMed(qint64 iID_Atendimento)
{
    return QStringLiteral(
               "SELECT A.ID_Empresa, %2, C.Cli_Parceiro AS CLi_Parceiro,"
               " ME.Nome AS Nome_ME, CFGME.Nro_CRM AS NroCRM_ME, CFGME.UF_CRM AS UFCRM_ME,"
               " CFGME.Assinatura AS Assinatura_ME, CFGME.Img_Assinatura AS ImgAssinatura_ME, CA.Ass_MedExam,"
               " AE.Dta_Exame AS DTA_EXAME,"
               " RT.Nome AS Nome_RT, CFGRT.Nro_CRM AS NroCRM_RT, CFGRT.UF_CRM AS UFCRM_RT,"
               " CFGRT.Med_NroRegistro AS MedNroRegistro_RT, CFGRT.UF_NroRegistro AS UFNroRegistro_RT,"
               " AAD.Anota_Medica, A.ID_Medico, A.ID_RespTecnico"
               " FROM Atendimentos A"
               " INNER JOIN Atend_Exames AE ON AE.ID_Atendimento = A.ID_Atendimento AND AE.ID_EXAME IN (2,3,4,5,6,7)"
               " %3"
               " LEFT JOIN Atend_Ad AAD ON AAD.ID_Atendimento = A.ID_Atendimento"
               " LEFT JOIN Pessoas ME ON ME.ID_Pessoa = A.ID_Medico"
               " LEFT JOIN Prof_Cfg CFGME ON CFGME.ID_Profissional = A.ID_Medico"
               " LEFT JOIN Pessoas RT ON RT.ID_Pessoa = A.ID_RespTecnico"
               " LEFT JOIN Prof_Cfg CFGRT ON CFGRT.ID_Profissional = A.ID_RespTecnico"
               " WHERE A.ID_Atendimento = %1 ORDER BY AE.ID_Exame")
        .arg(iID_Atendimento)
        .arg(fSQLColunasIdentificacao(), fSQLJuncoesIdentificacao());
}

constexpr double kTopoIdentificacao = 30;

} // namespace

TQRFrm_AnotMed::TQRFrm_AnotMed()
{
    setObjectName(QStringLiteral("QRFrm_AnotMed"));
    SetCaption(QStringLiteral("Vemo® q5 - Anotações Médicas"));
    CdsAnotMed = new ClientDataSet(this);
    CdsAnotMed->setObjectName(QStringLiteral("CdsAnotMed"));
    QuickRep1 = fNovoRelatorioClinico(this, QStringLiteral("Vemo® q5 - Anotações Médicas"), CdsAnotMed);

    QRGroup1 = QuickRep1->AddGroup(QStringLiteral("QRGroup1"), QStringLiteral("CdsAnotMed.ID_Atendimento"),
                                   fFimIdentificacao(kTopoIdentificacao));
    QRLbFicha = QRGroup1->Add<ReportLabel>(QStringLiteral("QRLbFicha"), 0, 4, 718, 20);
    QRLbFicha->SetFont(ReportFont(QStringLiteral("Arial"), 12, fsBold));
    QRLbFicha->SetAlignment(Qt::AlignHCenter);
    QRLbNro_Atendimento = QRGroup1->Add<ReportLabel>(QStringLiteral("QRLbNro_Atendimento"), 578, 8, 140, 16);
    QRLbNro_Atendimento->SetFont(ReportFont(QStringLiteral("Arial"), 9, fsBold));
    QRLbNro_Atendimento->SetAlignment(Qt::AlignRight);
    Identificacao = pMontaIdentificacao(QRGroup1, kTopoIdentificacao);

    ChildBand1 = QRGroup1->AddChild(QStringLiteral("ChildBand1"), 40);
    auto* rotulo = ChildBand1->Add<ReportLabel>(QStringLiteral("QRLbAnotacoes"), 0, 2, 718, 16);
    rotulo->SetFont(ReportFont(QStringLiteral("Arial"), 9, fsBold));
    rotulo->SetCaption(QStringLiteral("Anotações Médicas"));
    QRMemoAnota_Medica = ChildBand1->Add<ReportMemo>(QStringLiteral("QRMemoAnota_Medica"), 3, 20, 712, 16);
    QRMemoAnota_Medica->SetFont(ReportFont(QStringLiteral("Arial"), 10));
    QRMemoAnota_Medica->SetAutoStretch(true);

    ChildBand2 = ChildBand1->AddChild(QStringLiteral("ChildBand2"), 170);
    auto* data = ChildBand2->Add<ReportLabel>(QString(), 0, 8, 90, 16);
    data->SetFont(ReportFont(QStringLiteral("Arial"), 9, fsBold));
    data->SetCaption(QStringLiteral("Data do Exame:"));
    QRLbDta_Exame = ChildBand2->Add<ReportLabel>(QStringLiteral("QRLbDta_Exame"), 92, 8, 120, 16);
    QRLbDta_Exame->SetFont(ReportFont(QStringLiteral("Arial"), 9));
    ImgAssinatura_MedExaminador =
        ChildBand2->Add<ReportImage>(QStringLiteral("ImgAssinatura_MedExaminador"), 430, 4, 200, 60);
    ImgAssinatura_MedExaminador->SetStretch(true);
    ImgAssinatura_MedExaminador->SetKeepAspect(true);
    ImgAssinatura_MedExaminador->SetCenter(true);
    auto* linha = ChildBand2->Add<ReportShape>(QString(), 380, 66, 300, 1);
    linha->SetShape(ShapeType::HorLine);
    QRLbNome_Medico = ChildBand2->Add<ReportLabel>(QStringLiteral("QRLbNome_Medico"), 380, 68, 300, 15);
    QRLbCRM_Medico = ChildBand2->Add<ReportLabel>(QStringLiteral("QRLbCRM_Medico"), 380, 83, 300, 15);
    for (ReportLabel* l : {QRLbNome_Medico, QRLbCRM_Medico}) {
        l->SetFont(ReportFont(QStringLiteral("Arial"), 9));
        l->SetAlignment(Qt::AlignHCenter);
    }
    QRRichRespTecnico = ChildBand2->Add<ReportRichText>(QStringLiteral("QRRichRespTecnico"), 0, 120, 718, 30);

    QuickRep1->BeforePrint = [this](Report& r, bool&) { QuickRep1BeforePrint(r); };
    QRGroup1->BeforePrint = [this](Band&, bool&) { QRGroup1BeforePrint(); };
}

void TQRFrm_AnotMed::QuickRep1BeforePrint(Report& r)
{
    pCarregaDados(r, CdsAnotMed, [this] {
        const QList<qint64> p = fParametrosForm(Hint(this), 2);
        DM1->pRetornaDataSetServer(CdsAnotMed, fSQLAnotMed(p[1]));
        pPreencheCabecalhoRodape(*QuickRep1, 1, fEmpresaCarregada(CdsAnotMed, int(p[0])));
    });
}

void TQRFrm_AnotMed::QRGroup1BeforePrint()
{
    ClientDataSet* c = CdsAnotMed;
    const auto texto = [c](const char* campo) { return c->FieldByName(QLatin1String(campo))->AsString(); };

    // Notes, or ten empty lines to write on.
    if (!texto("Anota_Medica").trimmed().isEmpty())
        QRMemoAnota_Medica->SetText(texto("Anota_Medica"));
    else
        QRMemoAnota_Medica->SetLines(QStringList(10, QString()));

    QRLbFicha->SetCaption(QStringLiteral("ANOTAÇÕES MÉDICAS - ") + texto("Dsc_TipoExame").toUpper());
    QRLbNro_Atendimento->SetCaption(fNroAtendimento(c));
    QRLbDta_Exame->SetCaption(QStringLiteral("___/___/_____"));
    QRLbNome_Medico->SetCaption(QString());
    QRLbCRM_Medico->SetCaption(QString());

    const Field* exame = c->FieldByName(QStringLiteral("DTA_EXAME"));
    pPreencheIdentificacao(Identificacao, c, exame->IsNull() ? QDate::currentDate() : exame->AsDate(), true);
    if (!exame->IsNull())
        QRLbDta_Exame->SetCaption(exame->AsDate().toString(QStringLiteral("dd/MM/yyyy")));

    if (!texto("Nome_ME").isEmpty()) {
        QRLbNome_Medico->SetCaption(QStringLiteral("Dr(a). ") + texto("Nome_ME"));
        QRLbCRM_Medico->SetCaption(QStringLiteral("CRM: ") + texto("NroCRM_ME") + QLatin1Char('/') + texto("UFCRM_ME"));
    }
    pImagemAssinatura(RegraAssinatura::Prontuario, texto("Ass_MedExam"), texto("Assinatura_ME"),
                      c->FieldByName(QStringLiteral("ImgAssinatura_ME"))->AsBytes(), false, ImgAssinatura_MedExaminador);
    pAssinaturaMedicos(c, nullptr, QRRichRespTecnico);
}

VEMO_REGISTER_CLASS(TQRFrm_AnotMed);

} // namespace vemo::packs

#include "moc_UQR_AnotMed.cpp"

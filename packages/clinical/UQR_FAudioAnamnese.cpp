#include "UQR_FAudioAnamnese.h"

#include "packages/support/UFuncoes_Packs.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportRichText.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"
#include "platform/ui/TagHint.h"

#include <QDate>

namespace vemo::packs {

namespace {

constexpr double kLargura = 718;
constexpr int kLayoutAnamnese = 3;

// One row per answer of the exam's anamnesis (joined outer, so that an exam
// without answers still prints its identification), with the exam's
// identification, professional and the attendance's technical responsible
// on every row.
const char* const kSQLAudioAnamnese =
    "SELECT A.ID_Empresa, A.ID_Cliente, C.Nome AS Nome_Cliente, C.Nro_Docto AS CNPJ_Cliente, A.ID_Funcionario, "
    "F.Nome AS Nome_Funcionario, F.IE_RG AS RG, PF.Dta_Nascimento AS DTA_NASCIMENTO, "
    "(CASE PF.Sexo WHEN 0 THEN 'Masculino' WHEN 1 THEN 'Feminino' END) AS SEXO, PF.Est_Civil, FAD.Raca, "
    "FAD.Tipo_Sanguineo, PF.Dta_ExpedicaoRG, PF.Orgao_EmissorRG, PF.UF_RG, F.Nro_Docto AS CPF, "
    "(CASE A.Tipo_Exame WHEN 2 THEN 'Admissional' WHEN 3 THEN 'Periódico' WHEN 4 THEN 'Retorno ao Trabalho' "
    "WHEN 5 THEN 'Mudança de Função' WHEN 6 THEN 'Demissional' WHEN 7 THEN 'Consulta Médica' END) AS Dsc_TipoExame, "
    "AE.Dta_Exame AS DTA_EXAME, "
    "(CASE AA.Ex_Referencial WHEN 0 THEN 'Referencial' WHEN 1 THEN 'Sequencial' END) AS EX_REFERENCIAL, "
    "AE.ID_Profissional, P.Nome AS Nome_Profissional, PCFG.Medico, PCFG.Fonoaudiologo, PCFG.Nro_CRM, PCFG.UF_CRM, "
    "PCFG.Nro_CRFa, PCFG.UF_CRFa, CA.Ass_ProfTec, PCFG.Assinatura, PCFG.Img_Assinatura, "
    "A.ID_Local, A.ID_Lotacao, CL.Descricao AS Dsc_Lotacao, CL.Cod_Setor, A.ID_Cargo, CG.Descricao AS Dsc_Cargo, "
    "CG.Cod_Cargo, AA.ID_Atendimento, AA.ID_Exame, AA.ID_Audiometro, E.Descricao AS Equipamento, "
    "E.Fabricante AS FABRICANTE, E.Modelo AS MODELO, E.Dta_Afericao AS DTA_AFERICAO, "
    "AAA.ID_PergGrupo, AAA.ID_Pergunta, AAAOBS.Obs, AAA.Resposta, "
    "RT.Nome AS Nome_RT, CFGRT.Nro_CRM AS NroCRM_RT, CFGRT.UF_CRM AS UFCRM_RT, "
    "CFGRT.Med_NroRegistro AS MedNroRegistro_RT, CFGRT.UF_NroRegistro AS UFNroRegistro_RT, "
    "COALESCE(AAA.Pos_Grup, 9999) AS Pos_Grup, COALESCE(AAA.Pos_Perg, 9999) AS Pos_Perg, PG.Descricao AS Grupo, "
    "PEA.Descricao AS Pergunta, PEA.RespostaSim, PEA.RespostaNao "
    "FROM Atend_Audio AA "
    "INNER JOIN Atendimentos A ON A.ID_Atendimento = AA.ID_Atendimento "
    "INNER JOIN Atend_Exames AE ON AE.ID_Atendimento = AA.ID_Atendimento AND AE.ID_Exame = AA.ID_Exame "
    "INNER JOIN Pessoas C ON C.ID_Pessoa = A.ID_Cliente "
    "INNER JOIN Pessoas F ON F.ID_Pessoa = A.ID_Funcionario "
    "LEFT OUTER JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = A.ID_Lotacao "
    "LEFT OUTER JOIN Cli_Cargos CG ON CG.ID_Cargo = A.ID_Cargo "
    "INNER JOIN Cli_Ad CA ON A.ID_Cliente = CA.ID_Cliente "
    "INNER JOIN Pess_Fisica PF ON PF.ID_Pessoa = A.ID_Funcionario "
    "INNER JOIN Func_Ad FAD ON FAD.ID_Funcionario = A.ID_Funcionario "
    "LEFT OUTER JOIN Equipamentos E ON E.ID_Equipamento = AA.ID_Audiometro "
    "LEFT OUTER JOIN Pessoas P ON P.ID_Pessoa = AE.ID_Profissional "
    "LEFT OUTER JOIN Prof_Cfg PCFG ON PCFG.ID_Profissional = AE.ID_Profissional "
    "LEFT OUTER JOIN Pessoas RT ON RT.ID_Pessoa = A.ID_RespTecnico "
    "LEFT OUTER JOIN Prof_Cfg CFGRT ON CFGRT.ID_Profissional = A.ID_RespTecnico "
    "LEFT OUTER JOIN Atend_AudioAnam AAA ON AAA.ID_Atendimento = AA.ID_Atendimento AND AAA.ID_Exame = AA.ID_Exame "
    "LEFT OUTER JOIN Atend_AudioObs AAAOBS ON AAAOBS.ID_Atendimento = AAA.ID_Atendimento "
    "AND AAAOBS.ID_Exame = AAA.ID_Exame AND AAAOBS.ID_PergGrupo = AAA.ID_PergGrupo "
    "AND AAAOBS.ID_Pergunta = AAA.ID_Pergunta "
    "LEFT OUTER JOIN Perg_Grupos PG ON PG.ID_PergGrupo = AAA.ID_PergGrupo "
    "LEFT OUTER JOIN Perg_Anamnese PEA ON PEA.ID_Pergunta = AAA.ID_Pergunta "
    "WHERE AA.ID_Atendimento = %1 AND AA.ID_Exame = %2 "
    "ORDER BY ID_Funcionario, Pos_Grup, ID_PergGrupo, Pos_Perg, ID_Pergunta";

const char* const kRotulosBloco[] = {
    "QRLbNro",      "QRLbNome_Cliente", "QRLbCNPJ",  "QRLbNome_Funcionario", "QRLbRG",          "QRLbEstCivil",
    "QRLbRaca",     "QRLbTipoSanguineo", "QRLbSexo", "QRLbIdade",            "QRLbCPF",         "QRLbDsc_Lotacao",
    "QRLbDsc_Cargo", "QRLbExameMedico",  "QRLbTipoAudio", "QRLbAudiometro",  "QRLbRegistro",
};

int inteiro(ClientDataSet* d, const char* campo, int iPadrao)
{
    return fNuloFicha(d, QLatin1String(campo)) ? iPadrao : fValorFicha(d, QLatin1String(campo)).toInt();
}

} // namespace

TQRFrm_FAudioAnamnese::TQRFrm_FAudioAnamnese()
{
    setObjectName(QStringLiteral("QRFrm_FAudioAnamnese"));
    SetCaption(QStringLiteral("Vemo® q5 - Anamnese da Avaliação Audiológica"));
    CdsAudioAnamnese = fNovoCdsFicha(this, "CdsAudioAnamnese");
    CdsAnamnese = fNovoCdsFicha(this, "CdsAnamnese");
    QuickRep1 =
        fNovoRelatorioFicha(this, QStringLiteral("Vemo® q5 - Anamnese da Avaliação Audiológica"), CdsAudioAnamnese);
    RotulosFicha& R = m_rotulos;
    const QFont negrito = ReportFont(QStringLiteral("Arial"), 8, fsBold);

    QRGroup1 = QuickRep1->AddGroup(QStringLiteral("QRGroup1"), QStringLiteral("CdsAudioAnamnese.ID_Funcionario"), 180);
    QRGroup1->SetForceNewPage(true);
    Band* g = QRGroup1;
    QRLbFicha = g->Add<ReportLabel>(QStringLiteral("QRLbFicha"), 0, 0, kLargura, 20);
    QRLbFicha->SetFont(ReportFont(QStringLiteral("Arial"), 12, fsBold));
    QRLbFicha->SetAlignment(Qt::AlignHCenter);
    QRLbFicha->SetCaption(QStringLiteral("ANAMNESE DA AVALIAÇÃO AUDIOLÓGICA"));
    R.Par(g, QStringLiteral("Nº:"), "QRLbNro", 600, 4, 118);
    R.Par(g, QStringLiteral("Empresa:"), "QRLbNome_Cliente", 0, 30, 480);
    R.Par(g, QStringLiteral("CNPJ:"), "QRLbCNPJ", 490, 30, 228);
    R.Par(g, QStringLiteral("Ambiente de Trabalho:"), "QRLbDsc_Lotacao", 0, 48, 360);
    R.Par(g, QStringLiteral("Cargo:"), "QRLbDsc_Cargo", 370, 48, 348);
    R.Par(g, QStringLiteral("Funcionário:"), "QRLbNome_Funcionario", 0, 66, 400);
    R.Par(g, QStringLiteral("RG:"), "QRLbRG", 410, 66, 170);
    R.Par(g, QStringLiteral("CPF:"), "QRLbCPF", 590, 66, 128);
    R.Par(g, QStringLiteral("Idade:"), "QRLbIdade", 0, 84, 120);
    R.Par(g, QStringLiteral("Sexo:"), "QRLbSexo", 130, 84, 110);
    R.Par(g, QStringLiteral("Estado Civil:"), "QRLbEstCivil", 250, 84, 160);
    R.Par(g, QStringLiteral("Raça "), "QRLbRaca", 420, 84, 120);
    R.Par(g, QStringLiteral("Tipo Sanguíneo"), "QRLbTipoSanguineo", 550, 84, 168);
    R.Par(g, QStringLiteral("Exame Médico:"), "QRLbExameMedico", 0, 106, 240);
    R.Par(g, QStringLiteral("Data da Audiometria:"), "QRLbDtaAudio", 250, 106, 200);
    R.Par(g, QStringLiteral("Tipo Audiometria:"), "QRLbTipoAudio", 470, 106, 248);
    R.Par(g, QStringLiteral("Audiômetro:"), "QRLbAudiometro", 0, 128, kLargura);
    g->Add<ReportShape>(QStringLiteral("QRShpIdentificacao"), 0, 148, kLargura, 1)->SetShape(ShapeType::HorLine);
    auto* titulo = R.Legenda(g, 0, 156, kLargura, QStringLiteral("Anamnese Audiológica"));
    titulo->SetAlignment(Qt::AlignHCenter);
    titulo->SetFont(ReportFont(QStringLiteral("Arial"), 10, fsBold));

    Anamnese = pCriaBandasAnamnese(QuickRep1, CdsAnamnese, kLargura);

    Band* rodape = QuickRep1->AddBand(BandType::PageFooter, QStringLiteral("PageFooterBand1"), 130);
    QRRichRespTecnico = rodape->Add<ReportRichText>(QStringLiteral("QRRichRespTecnico"), 0, 2, kLargura, 14);
    ImgAssinatura = rodape->Add<ReportImage>(QStringLiteral("ImgAssinatura"), 40, 20, 220, 50);
    ImgAssinatura->SetStretch(true);
    ImgAssinatura->SetKeepAspect(true);
    ImgAssinatura->SetCenter(true);
    rodape->Add<ReportShape>(QStringLiteral("QRShpAssinatura"), 0, 72, 300, 1)->SetShape(ShapeType::HorLine);
    R.Valor(rodape, "QRLbTipoProfissional", 0, 74, 300)->SetAlignment(Qt::AlignHCenter);
    R.Valor(rodape, "QRLbNomeProfissional", 0, 88, 300)->SetAlignment(Qt::AlignHCenter);
    R.Valor(rodape, "QRLbRegistro", 0, 102, 300)->SetAlignment(Qt::AlignHCenter);
    for (const char* n : {"QRLbTipoProfissional", "QRLbNomeProfissional"})
        R[n]->SetFont(negrito);
    rodape->Add<ReportShape>(QStringLiteral("QRShpAssFuncionario"), 418, 72, 300, 1)->SetShape(ShapeType::HorLine);
    R.Legenda(rodape, 418, 74, 300, QStringLiteral("Assinatura do Funcionário"))->SetAlignment(Qt::AlignHCenter);
    QRSysDataNro_Pagina = rodape->Add<ReportSysData>(QStringLiteral("QRSysDataNro_Pagina"), 518, 114, 200, 14);
    QRSysDataNro_Pagina->SetData(SysDataKind::PageNumber);
    QRSysDataNro_Pagina->SetAlignment(Qt::AlignRight);
    QRSysDataNro_Pagina->SetFont(ReportFont(QStringLiteral("Arial"), 8));
    QRSysDataNro_Pagina->OnPrint = [this](TextControl& c, QString& t) { QRSysDataNro_PaginaPrint(c, t); };

    QuickRep1->OnApplyPrinterSettings = [this](ReportBase&, QPrinter&, bool&) { SetTag(QuickRep1, 1); };
    QuickRep1->BeforePrint = [this](Report& r, bool&) { QuickRep1BeforePrint(r); };
    QRGroup1->BeforePrint = [this](Band&, bool&) { QRGroup1BeforePrint(); };
    Anamnese.Grupo->BeforePrint = [this](Band&, bool&) { QRSubDetailAnamneseGroupBeforePrint(); };
}

void TQRFrm_FAudioAnamnese::QuickRep1BeforePrint(Report& r)
{
    SetTag(Anamnese.QRLbGrupoPerg, 0);
    if (Variante() != vdRegistro)
        return;
    SetTag(QRLbFicha, 0);
    pCarregaDados(r, CdsAudioAnamnese, [this] {
        const auto p = fParametrosInteiros(Hint(this), 3);
        if (!p)
            throw Exception(kErroRelatorio);
        DM1->pRetornaDataSetServer(CdsAudioAnamnese, QString::fromUtf8(kSQLAudioAnamnese).arg((*p)[1]).arg((*p)[2]));
        // The answers become the anamnesis lines (an exam without answers
        // has none); the identification prints from the first row.
        CdsAnamnese->SetData(CdsAudioAnamnese->Data());
        for (CdsAnamnese->First(); !CdsAnamnese->Eof();) {
            if (fNuloFicha(CdsAnamnese, QStringLiteral("ID_PergGrupo")))
                CdsAnamnese->Delete();
            else
                CdsAnamnese->Next();
        }
        CdsAnamnese->First();
        CdsAudioAnamnese->Last();
        while (CdsAudioAnamnese->RecordCount() > 1)
            CdsAudioAnamnese->Delete();
        CdsAudioAnamnese->First();
        pPreencheCabecalhoRodape(*QuickRep1, kLayoutAnamnese, inteiro(CdsAudioAnamnese, "ID_Empresa", int((*p)[0])));
    });
    if (CdsAudioAnamnese->Active())
        CdsAudioAnamnese->First();
}

void TQRFrm_FAudioAnamnese::QRGroup1BeforePrint()
{
    RotulosFicha& R = m_rotulos;
    ClientDataSet* d = CdsAudioAnamnese;
    for (const char* n : kRotulosBloco)
        R.Texto(n, {});
    R.Texto("QRLbDtaAudio", QStringLiteral("___/___/____"));
    R.Texto("QRLbTipoProfissional", QStringLiteral("Profissional Examinador(a)"));
    R.Texto("QRLbNomeProfissional", QStringLiteral("Assinatura e Carimbo"));
    ImgAssinatura->Clear();
    if (Variante() != vdRegistro || !d->Active() || d->IsEmpty())
        return;
    const auto v = [d](const char* c) { return fValorFicha(d, QLatin1String(c)); };
    R.Texto("QRLbNro", v("ID_Atendimento"));
    R.Texto("QRLbNome_Cliente", v("Nome_Cliente"));
    R.Texto("QRLbCNPJ", fMascaraFicha(v("CNPJ_Cliente"), kMascaraCNPJ));
    R.Texto("QRLbNome_Funcionario", v("Nome_Funcionario"));
    R.Texto("QRLbRG", v("Orgao_EmissorRG").isEmpty() ? v("RG") : v("RG") + QStringLiteral(" / ") + v("Orgao_EmissorRG"));
    const int civil = inteiro(d, "Est_Civil", -1);
    R.Texto("QRLbEstCivil", civil == 0 ? QStringLiteral("Não Informado") : fEstadoCivilFicha(civil));
    static const char* const racas[] = {"Não Informado", "Branca", "Negra", "Parda", "Amarela"};
    const int raca = inteiro(d, "Raca", -1);
    R.Texto("QRLbRaca", raca >= 0 && raca < 5 ? QString::fromUtf8(racas[raca]) : QString());
    const int sangue = inteiro(d, "Tipo_Sanguineo", -1);
    R.Texto("QRLbTipoSanguineo", sangue == 0 ? QStringLiteral("Não Informado") : fTipoSanguineoFicha(sangue));
    R.Texto("QRLbSexo", v("SEXO"));
    if (!fNuloFicha(d, QStringLiteral("DTA_NASCIMENTO"))) {
        const QDate referencia = fNuloFicha(d, QStringLiteral("DTA_EXAME"))
                                     ? QDate::currentDate()
                                     : d->FieldByName(QStringLiteral("DTA_EXAME"))->AsDate();
        R.Texto("QRLbIdade", fIdade(d->FieldByName(QStringLiteral("DTA_NASCIMENTO"))->AsDate(), referencia));
    }
    R.Texto("QRLbCPF", fMascaraFicha(v("CPF"), kMascaraCPF));
    R.Texto("QRLbDsc_Lotacao", v("Dsc_Lotacao"));
    R.Texto("QRLbDsc_Cargo", v("Dsc_Cargo"));
    R.Texto("QRLbExameMedico", v("Dsc_TipoExame"));
    if (!fNuloFicha(d, QStringLiteral("DTA_EXAME")))
        R.Texto("QRLbDtaAudio", fDataFicha(d, QStringLiteral("DTA_EXAME")));
    R.Texto("QRLbTipoAudio", v("EX_REFERENCIAL"));
    QString audiometro = v("MODELO");
    if (!v("FABRICANTE").isEmpty())
        audiometro += QStringLiteral(" - ") + v("FABRICANTE");
    if (!fNuloFicha(d, QStringLiteral("DTA_AFERICAO")))
        audiometro += QStringLiteral(" - (Última Aferição - ") + fDataFicha(d, QStringLiteral("DTA_AFERICAO")) + u')';
    R.Texto("QRLbAudiometro", audiometro);
    const int profissional = inteiro(d, "ID_Profissional", 0);
    if (inteiro(d, "Medico", 1) == 0 && profissional > 0) {
        R.Texto("QRLbTipoProfissional", QStringLiteral("Médico(a) Examinador(a)"));
        if (!v("Nome_Profissional").isEmpty())
            R.Texto("QRLbNomeProfissional", v("Nome_Profissional"));
        if (!v("Nro_CRM").isEmpty())
            R.Texto("QRLbRegistro", QStringLiteral("CRM: ") + v("Nro_CRM") + u'/' + v("UF_CRM"));
    } else if (inteiro(d, "Fonoaudiologo", 1) == 0 && profissional > 0) {
        R.Texto("QRLbTipoProfissional", QStringLiteral("Fonoaudiólogo (a)"));
        if (!v("Nome_Profissional").isEmpty())
            R.Texto("QRLbNomeProfissional", v("Nome_Profissional"));
        if (!v("Nro_CRFa").isEmpty())
            R.Texto("QRLbRegistro", QStringLiteral("CRFa: ") + v("Nro_CRFa") + u'/' + v("UF_CRFa"));
    }
    if (v("Ass_ProfTec") == QLatin1String("0") && v("Assinatura") == QLatin1String("0")
        && !fNuloFicha(d, QStringLiteral("Img_Assinatura")))
        ImgAssinatura->LoadFromData(d->FieldByName(QStringLiteral("Img_Assinatura"))->AsBytes());
    pAssinaturaMedicos(d, nullptr, QRRichRespTecnico);
}

void TQRFrm_FAudioAnamnese::QRSubDetailAnamneseGroupBeforePrint()
{
    if (Variante() != vdRegistro)
        return;
    pPreencheAnamnese(CdsAnamnese, Anamnese, fSemResultado(QRLbFicha), true, true);
}

VEMO_REGISTER_CLASS(TQRFrm_FAudioAnamnese);

} // namespace vemo::packs

#include "moc_UQR_FAudioAnamnese.cpp"

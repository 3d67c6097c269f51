#include "UPPRAComum.h"

#include "packages/support/UFichaClinica.h"

#include "platform/data/ClientDataSet.h"
#include "platform/report/Band.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportShape.h"

namespace vemo::packs {

namespace {

constexpr double kLarguraPagina = 718;

ReportLabel* fRotuloCentrado(Band* b, const QString& sNome, double y, double h, const QFont& fonte,
                             const QString& sTexto = {})
{
    auto* l = b->Add<ReportLabel>(sNome, 125, y, kLarguraPagina - 250, h);
    l->SetFont(fonte);
    l->SetAlignment(Qt::AlignHCenter);
    l->SetCaption(sTexto);
    return l;
}

ReportImage* fLogo(Band* b, const QString& sNome, double x)
{
    auto* i = b->Add<ReportImage>(sNome, x, 2, 120, 60);
    i->SetStretch(true);
    i->SetKeepAspect(true);
    i->SetCenter(true);
    return i;
}

} // namespace

bool fSim(const QVariant& Flag)
{
    return !Flag.isNull() && Flag.toString().trimmed() == QLatin1String("0");
}

bool fNao(const QVariant& Flag)
{
    return !Flag.isNull() && Flag.toString().trimmed() == QLatin1String("1");
}

CabecalhoPrograma pCriaCabecalhoPrograma(Report* Relatorio, const QString& sSufixo, const QString& sTitulo,
                                         const QString& sSubtitulo)
{
    CabecalhoPrograma c;
    c.Banda = Relatorio->AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand") + sSufixo, 72);
    c.LogoPrestador = fLogo(c.Banda, QStringLiteral("QRImgLogoPrestador") + sSufixo, 0);
    c.LogoCliente = fLogo(c.Banda, QStringLiteral("QRImgLogoCliente") + sSufixo, kLarguraPagina - 120);
    fRotuloCentrado(c.Banda, QStringLiteral("QRLbTitulo") + sSufixo, 14, 20,
                    ReportFont(QStringLiteral("Arial"), 12, fsBold), sTitulo);
    fRotuloCentrado(c.Banda, QStringLiteral("QRLbSubtitulo") + sSufixo, 36, 18,
                    ReportFont(QStringLiteral("Arial"), 9, fsBold), sSubtitulo);
    auto* regua = c.Banda->Add<ReportShape>(QString(), 0, 66, kLarguraPagina, 2);
    regua->SetShape(ShapeType::HorLine);
    regua->SetPenWidth(1.5);
    return c;
}

RodapePrograma pCriaRodapePrograma(Report* Relatorio, const QString& sSufixo)
{
    RodapePrograma r;
    r.Banda = Relatorio->AddBand(BandType::PageFooter, QStringLiteral("PageFooterBand") + sSufixo, 64);
    r.Assinatura = r.Banda->Add<ReportImage>(QStringLiteral("QRImgAssinatura") + sSufixo, (kLarguraPagina - 160) / 2,
                                             0, 160, 30);
    r.Assinatura->SetStretch(true);
    r.Assinatura->SetKeepAspect(true);
    r.Assinatura->SetCenter(true);
    r.Banda->Add<ReportShape>(QString(), 0, 32, kLarguraPagina, 1)->SetShape(ShapeType::HorLine);
    const QFont fonte = ReportFont(QStringLiteral("Arial"), 7);
    r.Endereco = r.Banda->Add<ReportLabel>(QStringLiteral("QRLbEmpresaEndereco") + sSufixo, 0, 36, kLarguraPagina, 12);
    r.Contato = r.Banda->Add<ReportLabel>(QStringLiteral("QRLbEmpresaTelefone") + sSufixo, 0, 49, kLarguraPagina, 12);
    for (ReportLabel* l : {r.Endereco, r.Contato}) {
        l->SetFont(fonte);
        l->SetAlignment(Qt::AlignHCenter);
    }
    return r;
}

QString fSQLEmpresaPrograma(const QString& sColunaPrestador)
{
    return QStringLiteral(
               "SELECT P.ID_Pessoa AS ID_PESSOA, P.Nome AS NOME_EMPRESA, P.Fantasia AS FANTASIA, P.Nro_Docto AS NRO_DOCTO,"
               " P.IE_RG, P.CCM_NIT, P.Tipo_End AS TIPO_END, P.Endereco AS ENDERECO, P.End_Nro AS END_NRO,"
               " P.Complemento AS COMPLEMENTO, P.Bairro AS BAIRRO, P.Cod_Municipio AS COD_MUNICIPIO, M.Nome AS MUNICIPIO,"
               " P.Cep AS CEP, P.UF, P.Fone1 AS FONE1, P.Fone2 AS FONE2, P.Email AS EMAIL, P.Site AS SITE, EC.Logotipop"
               " FROM Cli_MapRiscos CMR"
               " INNER JOIN Pessoas P ON P.ID_Pessoa = CMR.%1"
               " LEFT JOIN Emp_Cfg EC ON EC.ID_Empresa = P.ID_Pessoa"
               " LEFT JOIN Municipios M ON M.Cod_Municipio = P.Cod_Municipio"
               " WHERE CMR.ID_MapRisco = :ID_MapRisco")
        .arg(sColunaPrestador);
}

const QString kSQLEmpresaPPRA = fSQLEmpresaPrograma(QStringLiteral("ID_PrestPPRA"));

const QString kSQLClientePrograma = QStringLiteral(
    "SELECT CLI.ID_Pessoa, CLI.Nome, CA.Logotipop FROM Pessoas CLI"
    " INNER JOIN Cli_AD CA ON CLI.ID_Pessoa = CA.ID_Cliente"
    " WHERE CLI.Cliente = 1 AND CLI.ID_Pessoa = :ID_Cliente");

const QString kSQLProfRespPrograma = QStringLiteral(
    "SELECT P.Nome AS ProfResp, PC.Nro_CRM, PC.UF_CRM, PC.Med_NroRegistro, PC.Assinatura, PC.Img_Assinatura,"
    " CA.Ass_ProfTec"
    " FROM Cli_MapRiscos CMR"
    " INNER JOIN Pessoas P ON P.ID_Pessoa = CMR.ID_RespAmbPPP"
    " INNER JOIN Prof_Cfg PC ON PC.ID_Profissional = P.ID_Pessoa"
    " INNER JOIN Cli_AD CA ON CA.ID_Cliente = CMR.ID_Cliente"
    " WHERE CMR.ID_MapRisco = :ID_MapRisco");

void pMascarasEmpresaPrograma(ClientDataSet* CdsEmpresa)
{
    CdsEmpresa->FieldByName(QStringLiteral("CEP"))->SetEditMask(kMascaraCEP);
    for (const char* fone : {"FONE1", "FONE2"})
        CdsEmpresa->FieldByName(QLatin1String(fone))->SetEditMask(QStringLiteral("(99)9999-9999;0; "));
}

FlagsAssinatura fFlagsAssinatura(ClientDataSet* Cds)
{
    const auto valor = [Cds](const char* nome) {
        const Field* f = Cds->FindField(QLatin1String(nome));
        return f ? f->Value() : QVariant();
    };
    FlagsAssinatura a;
    a.MedCoordenador = valor("MED_COORDENADOR");
    a.Medico = valor("MEDICO");
    a.EngSeguranca = valor("ENG_SEGURANCA");
    a.TecSeguranca = valor("TEC_SEGURANCA");
    a.Assinatura = valor("ASSINATURA");
    a.AssMedCoord = valor("Ass_MedCoord");
    a.AssMedExam = valor("Ass_MedExam");
    a.AssProfTec = valor("Ass_ProfTec");
    const Field* imagem = Cds->FindField(QStringLiteral("IMG_ASSINATURA"));
    a.Imagem = imagem && !imagem->IsNull() && !imagem->AsBytes().isEmpty();
    return a;
}

OrigemAssinatura fOrigemAssinaturaRodape(const std::optional<FlagsAssinatura>& RespAmbiental,
                                         const std::optional<FlagsAssinatura>& PrimeiroResponsavel)
{
    if (RespAmbiental) {
        const FlagsAssinatura& a = *RespAmbiental;
        return fSim(a.AssProfTec) && fSim(a.Assinatura) && a.Imagem ? OrigemAssinatura::RespAmbiental
                                                                     : OrigemAssinatura::Nenhuma;
    }
    if (!PrimeiroResponsavel)
        return OrigemAssinatura::Nenhuma;
    const FlagsAssinatura& p = *PrimeiroResponsavel;
    if (!fSim(p.Assinatura) || !p.Imagem)
        return OrigemAssinatura::Nenhuma;
    const bool coordenador = fSim(p.MedCoordenador) && fSim(p.AssMedCoord);
    const bool examinador = fSim(p.Medico) && fNao(p.MedCoordenador) && fSim(p.AssMedExam);
    const bool tecnico = (fSim(p.EngSeguranca) || fSim(p.TecSeguranca)) && fSim(p.AssProfTec);
    return coordenador || examinador || tecnico ? OrigemAssinatura::PrimeiroResponsavel : OrigemAssinatura::Nenhuma;
}

QImage fImagemAssinatura(ClientDataSet* Cds, const QString& sCampo)
{
    QImage imagem;
    const Field* f = Cds->FindField(sCampo);
    if (f && !f->IsNull())
        imagem.loadFromData(f->AsBytes());
    return imagem;
}

} // namespace vemo::packs

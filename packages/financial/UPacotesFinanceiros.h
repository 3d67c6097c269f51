#pragma once
// What the finance print packages draw the same way: their fonts and labels,
// amounts in reais, a person's or site's address line, and the provider's
// letterhead (name, address, contact and logo) read for the company.

#include "UReciboPagamentoRegras.h"

#include "packages/support/UExtenso_Packs.h"
#include "packages/support/UFichaClinica.h"
#include "packages/support/UFuncoes_Packs.h"
#include "packages/support/UQR_Documento.h"

#include "core/UDM1.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Format.h"
#include "platform/report/Band.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportRichText.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"
#include "platform/report/RichTextCodec.h"

#include <QStringList>
#include <QTextEdit>

namespace vemo::packs {

inline QFont fFonteFinanceiro(double pontos, bool negrito = false)
{
    return ReportFont(QStringLiteral("Arial"), pontos, negrito ? fsBold : 0);
}

inline ReportLabel* fRotuloFinanceiro(Band* b, const QString& nome, double x, double y, double w, const QString& texto,
                                      const QFont& f, Qt::Alignment a = Qt::AlignLeft)
{
    auto* l = b->Add<ReportLabel>(nome, x, y, w, 16);
    l->SetFont(f);
    l->SetCaption(texto);
    l->SetAlignment(a);
    return l;
}

// "R$ 1.234,50".
inline QString fMoedaFinanceiro(double v)
{
    return QStringLiteral("R$ ") + formatFloat(QStringLiteral("#,##0.00"), v);
}

// One address line of the person's columns (prefix "") or the site's ("S").
inline QString fEnderecoFinanceiro(ClientDataSet* c, const QString& p)
{
    const auto v = [c, &p](const char* campo) { return fValorFicha(c, p + QString::fromLatin1(campo)).trimmed(); };
    QStringList partes;
    const QString rua = (v("Tipo_End") + u' ' + v("Endereco")).trimmed();
    for (const QString& s : {rua, v("End_Nro"), v("Complemento"), v("Bairro"), v("Municipio"), v("UF"),
                             fMascaraFicha(v("Cep"), kMascaraCEP)}) {
        if (!s.isEmpty())
            partes << s;
    }
    return partes.join(QStringLiteral(" - "));
}

// The page header's controls of a finance print's letterhead.
struct LetreiroFinanceiro {
    ReportImage* logo = nullptr;
    ReportLabel* nome = nullptr;
    ReportLabel* endereco = nullptr;
};

// The letterhead in the page header cab: the provider's logo, its name and
// address wNome wide beside it, and "Emissão:" (wRotulo wide) followed by the
// date and time of printing (wData wide) at (xEmissao, yEmissao).
inline LetreiroFinanceiro fCabecalhoFinanceiro(Band* cab, double wNome, double xEmissao, double yEmissao,
                                               double wRotulo, double wData)
{
    LetreiroFinanceiro l;
    l.logo = cab->Add<ReportImage>(QStringLiteral("imgLogo"), 0, 0, 127, 83);
    l.logo->SetStretch(true);
    l.logo->SetKeepAspect(true);
    l.nome = fRotuloFinanceiro(cab, QStringLiteral("QRLbNome_Empresa"), 140, 4, wNome, {}, fFonteFinanceiro(14, true));
    l.nome->SetHeight(24);
    l.endereco = fRotuloFinanceiro(cab, QStringLiteral("QRLbEndereco_Empresa"), 140, 30, wNome, {}, fFonteFinanceiro(9));
    l.endereco->SetWordWrap(true);
    l.endereco->SetHeight(30);
    fRotuloFinanceiro(cab, QString(), xEmissao, yEmissao, wRotulo, QStringLiteral("Emissão:"), fFonteFinanceiro(8, true));
    auto* emissao = cab->Add<ReportSysData>(QStringLiteral("QRSysDataEmissao"), xEmissao + wRotulo, yEmissao, wData, 14);
    emissao->SetData(SysDataKind::DateTime);
    emissao->SetFont(fFonteFinanceiro(8));
    return l;
}

// The letterhead's page footer, largura wide: a rule, the provider's contact
// line (returned) and "Página n de m".
inline ReportLabel* fRodapeFinanceiro(TQRFrm_Documento& form, Report* r, double largura)
{
    Band* rodape = r->AddBand(BandType::PageFooter, QStringLiteral("PageFooterBand1"), 36);
    rodape->Add<ReportShape>(QString(), 0, 1, largura, 1)->SetShape(ShapeType::HorLine);
    auto* contato = fRotuloFinanceiro(rodape, QStringLiteral("QRLbContato_Empresa"), 0, 4, largura, {},
                                      ReportFont(QStringLiteral("Times New Roman"), 8), Qt::AlignHCenter);
    form.pCriaNroPagina(rodape, largura - 200, 20, 200);
    return contato;
}

// The provider's letterhead into the labels and the logo; false when the
// company has no row. The logo reads Logotipop as every other print does
// (shown when it is "0", see pLogoPrestador), so one company setting gives
// the same letterhead on its receipts and on its other documents.
inline bool pLetreiroFinanceiro(ClientDataSet* CdsEmpresa, qint64 iEmpresa, ReportLabel* Nome, ReportLabel* Endereco,
                                ReportLabel* Contato, ReportImage* Logo)
{
    DM1->pRetornaDataSetServer(CdsEmpresa, kSQLEmpresaFicha, {{QStringLiteral("ID_Empresa"), iEmpresa}});
    if (CdsEmpresa->IsEmpty())
        return false;
    CdsEmpresa->FieldByName(QStringLiteral("Cep"))->SetEditMask(kMascaraCEP);
    Nome->SetCaption(fValorFicha(CdsEmpresa, QStringLiteral("NOME_EMPRESA")));
    Endereco->SetCaption(fEnderecoCompleto(CdsEmpresa, QString()));
    Contato->SetCaption(fContatoCompleto(CdsEmpresa, QString()));
    pLogoPrestador(int(iEmpresa), fValorFicha(CdsEmpresa, QStringLiteral("Logotipop")), Logo);
    return true;
}

// An amount in words ("CENTO E VINTE E CINCO REAIS ...") for a sentence:
// one blank between words, none at either end (the words' own blanks and the
// justification of a cheque's lines do not belong in a text).
inline QString fExtensoFinanceiro(double v)
{
    return TextoExtenso(v, QString(), QString(), 3).simplified();
}

// A receipt's statement, justified with its bold runs, into the rich edit
// and the report's rich text.
inline void pDeclaracaoFinanceira(const TextoRecibo& t, QTextEdit* RichEdit1, ReportRichText* QRRichText1)
{
    RichEdit1->document()->setDefaultFont(fFonteFinanceiro(11));
    RichEdit1->setPlainText(t.texto);
    JustifyRichEdit(RichEdit1, true);
    for (const QString& n : t.negritos)
        pTextoNegrito(n, RichEdit1);
    QRRichText1->SetDocument(FromTextDocument(*RichEdit1->document()));
}

} // namespace vemo::packs

#pragma once
// What the base documents of the programmes (the PPRA's, the PCMSO's and
// their addenda) share: the logos and footer signatures of their pages, their
// value labels by name, the footer's address and contact lines and the
// counter of the signature page's footer.

#include "UPPRAComum.h"

#include "core/UUtilitarios.h"
#include "packages/support/UQR_Documento.h"
#include "platform/report/CompositeReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportLabel.h"

#include <QHash>
#include <QList>
#include <QString>

namespace vemo::packs {

class TQRFrm_ProgramaBase : public TQRFrm_Documento {
protected:
    // Keeps the logos of the page's header and the signature of its footer,
    // of those it has.
    void pGuardaPagina(const PaginaPrograma& p)
    {
        if (p.Cabecalho.Banda) {
            m_logosPrestador << p.Cabecalho.LogoPrestador;
            m_logosCliente << p.Cabecalho.LogoCliente;
        }
        if (p.Rodape.Banda)
            m_assinaturas << p.Rodape.Assinatura;
    }

    // A value label (Arial 9) of the band, kept under its name for pTexto.
    ReportLabel* fRotuloValor(Band* b, const char* sNome, double x, double y, double w, double h = 14)
    {
        auto* l = fRotulo(b, QLatin1String(sNome), x, y, w, h, fFonte(9));
        m_rotulos.insert(QLatin1String(sNome), l);
        return l;
    }
    void pTexto(const char* sNome, const QString& sTexto) { m_rotulos.value(QLatin1String(sNome))->SetCaption(sTexto); }

    // The start of every pass of the composite: the footer counter zeroed and
    // the reports added in page order.
    void pReiniciaComposicao(CompositeReport& c, const QList<Report*>& Relatorios)
    {
        m_contador.Zera();
        c.Clear();
        for (Report* r : Relatorios)
            c.Add(r);
    }

    // Every print of the composite starts the footer counter again.
    void pZeraContadorAoIniciar(CompositeReport* c)
    {
        c->OnStartReport = [this](CompositeReport&) {
            if (m_contador.Valor() > 0)
                m_contador.Zera();
        };
    }

    QList<ReportImage*> m_logosPrestador, m_logosCliente, m_assinaturas;
    QHash<QString, ReportLabel*> m_rotulos;
    QString m_endereco, m_contato;
    ContadorRodapeAssinatura m_contador;
};

} // namespace vemo::packs

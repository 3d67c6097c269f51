#pragma once
// A grid of a record form's controls with each label above its control: the
// form's data panel or a page of its tabs. Data-aware controls are bound to
// the given data source; positions are (row, column, columns) as in
// TFrmCadastro's builders.

#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Widgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QWidget>

namespace vemo {

class PaginaCadastro {
public:
    // The grid of an existing panel.
    PaginaCadastro(QWidget* Pai, QGridLayout* Grade) : m_pagina(Pai), m_grade(Grade) {}
    // A new page of the tabs.
    PaginaCadastro(QTabWidget* Abas, const char* sNome, const QString& sTitulo)
        : m_pagina(MakeNamed<QWidget>(Abas, sNome)), m_grade(new QGridLayout(m_pagina))
    {
        m_grade->setVerticalSpacing(2);
        Abas->addTab(m_pagina, sTitulo);
    }

    QWidget* widget() const { return m_pagina; }
    QGridLayout* grade() const { return m_grade; }

    template <class W>
    W* controle(const char* sNome, int iLinha, int iColuna, int iColunas = 1)
    {
        W* w = MakeNamed<W>(m_pagina, sNome);
        m_grade->addWidget(w, 2 * iLinha + 1, iColuna, 1, iColunas);
        return w;
    }
    QLabel* rotulo(const char* sNome, const QString& sTexto, int iLinha, int iColuna, int iColunas = 1)
    {
        QLabel* l = MakeLabel(m_pagina, sNome, sTexto);
        m_grade->addWidget(l, 2 * iLinha, iColuna, 1, iColunas);
        return l;
    }
    template <class W>
    W* campo(const char* sRotulo, const QString& sTexto, const char* sNome, DataSource* Ds, const char* sCampo,
             int iLinha, int iColuna, int iColunas = 1)
    {
        rotulo(sRotulo, sTexto, iLinha, iColuna, iColunas);
        W* w = controle<W>(sNome, iLinha, iColuna, iColunas);
        w->setDataSource(Ds);
        w->setDataField(QString::fromLatin1(sCampo));
        return w;
    }
    DBCheckBox* caixa(const char* sNome, const QString& sTexto, DataSource* Ds, const char* sCampo, int iLinha,
                      int iColuna, int iColunas = 1)
    {
        auto* c = controle<DBCheckBox>(sNome, iLinha, iColuna, iColunas);
        c->setText(sTexto);
        c->setDataSource(Ds);
        c->setDataField(QString::fromLatin1(sCampo));
        return c;
    }
    // A link ("Pesquisar", "Enviar") beside a control.
    QLabel* link(const char* sNome, const QString& sTexto, int iLinha, int iColuna)
    {
        auto* l = controle<QLabel>(sNome, iLinha, iColuna);
        l->setText(QStringLiteral("<a href=\"#\">") + sTexto + QStringLiteral("</a>"));
        l->setCursor(Qt::PointingHandCursor);
        return l;
    }

private:
    QWidget* m_pagina;
    QGridLayout* m_grade;
};

} // namespace vemo
